// A test of the k450 command: a registry root of its own, and a real k450sim on it that
// logs what it receives.
#ifndef TESTS_K450_CLI_CLI_FIXTURE_H
#define TESTS_K450_CLI_CLI_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "command_run.h"
#include "private_root_test.h"
#include "sim_log.h"
#include "sim_process.h"

namespace k450_cli_test {

// The step command of `move AXIS PULSES` with the panel's start texts.
inline std::string StepLine(int axis, const std::string& pulses, const std::string& direction) {
  return "Axis" + std::to_string(axis) +
         ":Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse " + pulses + ":Go " + direction;
}

class CliTest : public test_support::PrivateRootTest {
 protected:
  // Starts k450sim with `args` and its log in the root; fails the test when it is not ready.
  void StartSim(const std::vector<std::string>& args = {}) {
    std::vector<std::string> all{"--log", LogPath()};
    all.insert(all.end(), args.begin(), args.end());
    sim_ = std::make_unique<test_support::SimProcess>(K450SIM_PROGRAM, all);
    ASSERT_TRUE(sim_->Ready()) << "k450sim did not start";
  }
  std::string LogPath() const { return root_.File("sim.log"); }
  std::vector<std::string> Received() const { return ReceivedLines(LogPath()); }
  CommandResult Run(const std::vector<std::string>& args, const std::string& input = "") {
    return RunK450(args, root_.Path(), input);
  }
  // Whether the axis stands still, from the command's own JSON status.
  bool Stands(const std::string& axis) {
    const CommandResult result = Run({"status", axis, "--json"});
    EXPECT_EQ(result.status, 0) << Describe(result);
    return result.out.find("\"moving\": false") != std::string::npos;
  }

  std::unique_ptr<test_support::SimProcess> sim_;
};

// The one line a failure prints on standard error.
inline bool OneLine(const std::string& err) {
  return !err.empty() && err.back() == '\n' && err.find('\n') == err.size() - 1;
}

}  // namespace k450_cli_test

#endif
