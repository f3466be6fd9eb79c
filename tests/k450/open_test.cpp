// Opening and closing: the identity check, one program on one controller, handles that stay
// closed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "case_name.h"
#include "generous_bound.h"
#include "library_test.h"

namespace k450_test {
namespace {

using OpenTest = LibraryTest;

TEST_F(OpenTest, OpensTheControllerAndGivesItsIdentity) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen({"--idn", "VELTRA,K450,TEST,2.5"}));
  EXPECT_GT(handle_, 0);
  char identity[K450_TEXT_SIZE] = {};
  ASSERT_EQ(k450_identity(handle_, identity, sizeof identity), K450_OK);
  EXPECT_STREQ(identity, "VELTRA,K450,TEST,2.5");
  EXPECT_EQ(Received().front(), "*IDN?");
}

TEST_F(OpenTest, ASecondOpenInTheSameProgramIsInUse) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen());
  std::int32_t second = -5;
  EXPECT_EQ(k450_open(&second), K450_E_IN_USE);
  EXPECT_EQ(second, -5);
  EXPECT_FALSE(LastDetail().empty());
  // The first is still open and answers.
  std::int32_t position = 1;
  EXPECT_EQ(k450_position(handle_, 1, &position), K450_OK);
  EXPECT_EQ(position, 0);
}

TEST_F(OpenTest, AClosedHandleStaysClosedAndTheControllerOpensAgain) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen());
  const std::int32_t first = handle_;
  ASSERT_EQ(k450_close(first), K450_OK);
  handle_ = 0;
  EXPECT_EQ(k450_close(first), K450_E_NOT_OPEN);
  ASSERT_EQ(k450_open(&handle_), K450_OK) << LastDetail();
  EXPECT_NE(handle_, first);
  std::int32_t position = 0;
  EXPECT_EQ(k450_position(first, 1, &position), K450_E_NOT_OPEN);
  EXPECT_EQ(k450_position(handle_, 1, &position), K450_OK) << LastDetail();
}

// Another process holds the controller: refused as in use until that process ends, however
// it ends.
TEST_F(OpenTest, RefusedAsInUseWhileAnotherProgramHoldsIt) {
  ASSERT_NO_FATAL_FAILURE(StartSim());
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    close(ready[0]);
    std::int32_t handle = 0;
    const char opened = k450_open(&handle) == K450_OK ? 'y' : 'n';
    if (write(ready[1], &opened, 1) != 1) _exit(2);
    pause();  // until killed
    _exit(0);
  }
  close(ready[1]);
  char opened = 0;
  ASSERT_EQ(read(ready[0], &opened, 1), 1);
  close(ready[0]);
  ASSERT_EQ(opened, 'y') << "the other program could not open the controller";

  std::int32_t handle = 0;
  EXPECT_EQ(k450_open(&handle), K450_E_IN_USE);
  ASSERT_EQ(kill(holder, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  EXPECT_EQ(k450_open(&handle_), K450_OK) << LastDetail();
}

// Open failures, each with its result and nothing left open: a later open succeeds once the
// controller is right.
struct FailedOpenCase {
  const char* name;
  std::vector<std::string> simArgs;  // no simulator when empty and `noSim`
  bool noSim;
  std::int32_t result;
  const char* inDetail;
};

using test_support::PrintTo;

class FailedOpenTest : public LibraryTest, public testing::WithParamInterface<FailedOpenCase> {};

TEST_P(FailedOpenTest, GivesItsResult) {
  const FailedOpenCase& tested = GetParam();
  if (!tested.noSim) {
    ASSERT_NO_FATAL_FAILURE(StartSim(tested.simArgs));
  }
  std::int32_t handle = -5;
  EXPECT_EQ(k450_open(&handle), tested.result);
  EXPECT_EQ(handle, -5);
  EXPECT_NE(LastDetail().find(tested.inDetail), std::string::npos) << LastDetail();
  // Nothing kept: with a controller that answers, the next open goes through.
  sim_.reset();
  ASSERT_NO_FATAL_FAILURE(StartSim());
  EXPECT_EQ(k450_open(&handle_), K450_OK) << LastDetail();
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailedOpenTest,
    testing::Values(
        FailedOpenCase{"NoController", {}, true, K450_E_NO_CONTROLLER, "USBDrv_Init"},
        FailedOpenCase{"NotK4", {"--idn", "VELTRA,K300,SIM"}, false, K450_E_NOT_K4, "VELTRA,K300"},
        FailedOpenCase{"ShortIdentity", {"--idn", "VELTRA,K"}, false, K450_E_NOT_K4, "VELTRA,K"},
        FailedOpenCase{
            "LowerCaseIdentity", {"--idn", "veltra,k450"}, false, K450_E_NOT_K4, "veltra,k450"},
        FailedOpenCase{
            "SilentIdentity", {"--fault", "silent,on=idn"}, false, K450_E_NO_CONTROLLER, "*IDN?"}),
    test_support::CaseName());

}  // namespace
}  // namespace k450_test
