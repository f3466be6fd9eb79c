// The C89 scan program (c_scan.c) against a real simulator: a C program drives every axis
// through the library.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "file_text.h"
#include "private_root_test.h"
#include "sim_process.h"

// Runs the compiled scan program as a child process beside a ready simulator, sends its standard
// output to a file under the private root, and judges it by exit status and printed text.
extern char** environ;

namespace {

using CProgramTest = test_support::PrivateRootTest;

TEST_F(CProgramTest, DrivesEveryAxis) {
  test_support::SimProcess sim(K450SIM_PATH, {});
  ASSERT_TRUE(sim.Ready());
  const std::string output = root_.File("scan.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // A std::string copy, because argv needs a writable char*, which the path literal cannot give.
  std::string program = K450_C_SCAN_PATH;
  char* argv[] = {program.data(), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  const std::string text = test_support::ReadFileText(output);
  ASSERT_TRUE(WIFEXITED(status)) << text;
  EXPECT_EQ(WEXITSTATUS(status), 0) << text;
  EXPECT_NE(text.find("controller VELTRA,K450"), std::string::npos) << text;
  // The scan moves axis n by 100 * n, so axis 6 reaches 600 before homing to 0.
  EXPECT_NE(text.find("axis 6 at 600\naxis 6 at 0\n"), std::string::npos) << text;
}

}  // namespace
