// Moves through the library against the simulator's motion model: the lines are the panel's
// own, a waited move ends where it should, and a move that ends on a limit or never starts
// is reported as such.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "case_name.h"
#include "generous_bound.h"
#include "library_test.h"

namespace k450_test {
namespace {

using MotionTest = LibraryTest;

constexpr double kNoBound = K450_TIMEOUT_NONE;

// The lines after the identity query, without the status and position queries around them.
std::vector<std::string> Commands(const std::vector<std::string>& received) {
  std::vector<std::string> commands;
  for (const std::string& line : received) {
    // A question mark anywhere marks a query: "Axis2:SB1?" is dropped, "Stop 0" stays. The order
    // of the log is kept, so comparing the whole list also shows that no further command was sent.
    if (line != "*IDN?" && line.find('?') == std::string::npos) commands.push_back(line);
  }
  return commands;
}

TEST_F(MotionTest, AWaitedStepMoveSendsThePanelsLineAndEndsWhereItShould) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen());
  std::int32_t reached = 0;
  // The arguments after the axis are the signed pulses, the wait flag and the bound. With the
  // start profile these 500 pulses take 0.509 s, so the default bound is 0.509 * 1.5 + 2, about
  // 2.76 s.
  ASSERT_EQ(k450_move_by(handle_, 1, 500, 1, K450_TIMEOUT_DEFAULT, &reached), K450_OK)
      << LastDetail();
  EXPECT_EQ(reached, 500);
  EXPECT_EQ(Position(1), 500);
  EXPECT_FALSE(Moving(1));
  EXPECT_EQ(Commands(Received()),
            (std::vector<std::string>{
                "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 500:Go CW"}));
}

TEST_F(MotionTest, ANegativeCountMovesCCWByItsMagnitudeWithTheProfileSet) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen());
  // Setting the profile sends no command of its own: the log expected below holds a single line,
  // in which the three values travel with the move as LSpeed0, Rate0 and FSpeed0.
  ASSERT_EQ(k450_set_profile(handle_, 3, 200, 20, 5000), K450_OK) << LastDetail();
  std::int32_t initial = 0, rate = 0, speed = 0;
  ASSERT_EQ(k450_profile(handle_, 3, &initial, &rate, &speed), K450_OK);
  EXPECT_EQ(initial, 200);
  EXPECT_EQ(rate, 20);
  EXPECT_EQ(speed, 5000);
  std::int32_t reached = 0;
  // The sign picks the direction and is not sent: -1200 becomes "Pulse 1200" with "Go CCW", while
  // the position reached keeps its sign.
  ASSERT_EQ(k450_move_by(handle_, 3, -1200, 1, kNoBound, &reached), K450_OK) << LastDetail();
  EXPECT_EQ(reached, -1200);
  // The other axes keep the panel's start values.
  ASSERT_EQ(k450_profile(handle_, 2, &initial, &rate, &speed), K450_OK);
  EXPECT_EQ(initial, 100);
  EXPECT_EQ(rate, 10);
  EXPECT_EQ(speed, 1000);
  EXPECT_EQ(Commands(Received()),
            (std::vector<std::string>{
                "Axis3:Unit 0:Selsp 0:LSpeed0 200:Rate0 20:FSpeed0 5000:Pulse 1200:Go CCW"}));
}

TEST_F(MotionTest, AMoveToAPositionMovesByTheDifferenceFromThePositionRead) {
  // The start at 700 makes target and distance differ. The first move is 250 - 700 = -450, so 450
  // pulses CCW; the second is 1000 - 250 = 750 pulses CW. A library that sent the target as the
  // distance would fail on both lines.
  ASSERT_NO_FATAL_FAILURE(StartAndOpen({"--position", "2:700"}));
  ASSERT_EQ(k450_set_profile(handle_, 2, 100, 10, 20000), K450_OK);
  std::int32_t reached = 0;
  ASSERT_EQ(k450_move_to(handle_, 2, 250, 1, kNoBound, &reached), K450_OK) << LastDetail();
  EXPECT_EQ(reached, 250);
  ASSERT_EQ(k450_move_to(handle_, 2, 1000, 1, kNoBound, &reached), K450_OK) << LastDetail();
  EXPECT_EQ(reached, 1000);
  EXPECT_EQ(Commands(Received()),
            (std::vector<std::string>{
                "Axis2:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 20000:Pulse 450:Go CCW",
                "Axis2:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 20000:Pulse 750:Go CW"}));
}

TEST_F(MotionTest, AMoveOfNoPulsesSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen({"--position", "1:40"}));
  std::int32_t reached = 0;
  // With nothing to run, the call still succeeds and fills in the position, 40.
  EXPECT_EQ(k450_move_by(handle_, 1, 0, 1, K450_TIMEOUT_DEFAULT, &reached), K450_OK)
      << LastDetail();
  EXPECT_EQ(reached, 40);
  // The target equals the position, so the difference is 0 and the same rule applies. The position
  // reached may be left out by passing null.
  EXPECT_EQ(k450_move_to(handle_, 1, 40, 0, K450_TIMEOUT_DEFAULT, nullptr), K450_OK);
  // Commands drops queries, so this shows that no command went out, not that the line was silent.
  EXPECT_EQ(Commands(Received()), std::vector<std::string>{});
}

TEST_F(MotionTest, AnOriginReturnSendsTheMethodThenTheOriginCommandAndEndsAtZero) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen({"--position", "4:-800"}));
  ASSERT_EQ(k450_set_profile(handle_, 4, 500, 10, 20000), K450_OK);
  std::int32_t reached = 1;
  // The third argument is the origin method. It goes ahead in a line of its own, "Memsw0 3", and
  // the line that starts the motion carries the profile but no pulse count. `reached` starts at 1,
  // so the 0 below must have been written by the call.
  ASSERT_EQ(k450_home(handle_, 4, 3, 1, K450_TIMEOUT_DEFAULT, &reached), K450_OK) << LastDetail();
  EXPECT_EQ(reached, 0);
  EXPECT_FALSE(Moving(4));
  EXPECT_EQ(
      Commands(Received()),
      (std::vector<std::string>{"Axis4:Memsw0 3",
                                "Axis4:Unit 0:Selsp 0:LSpeed0 500:Rate0 10:FSpeed0 20000:GO ORG"}));
}

TEST_F(MotionTest, AnOriginReturnOfAnAxisOnItsOriginIsNoFailure) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen());
  std::int32_t reached = 1;
  // The axis rests at 0 already and ends there, so its position shows no movement. That must not
  // be taken for K450_E_NOT_STARTED, the result a step move gets when it never starts.
  EXPECT_EQ(k450_home(handle_, 1, 1, 1, kNoBound, &reached), K450_OK) << LastDetail();
  EXPECT_EQ(reached, 0);
}

TEST_F(MotionTest, AJogRunsUntilTheStopCommand) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen());
  // A jog is sent as a run of 99999999 pulses with "GO" in capitals, where a step move has "Go".
  // At 1000 pulses a second that is over 27 hours, so within this test only the stop can end it.
  ASSERT_EQ(k450_jog(handle_, 5, K450_CCW), K450_OK) << LastDetail();
  EXPECT_TRUE(Moving(5));
  std::int32_t any = 0;
  ASSERT_EQ(k450_any_moving(handle_, &any), K450_OK);
  EXPECT_EQ(any, 1);
  // Lets the jog cover at least ten pulses before the stop, which the check of `reached` relies
  // on. The bound ends the loop if the axis never gets there, and that check then fails.
  const auto bound = std::chrono::steady_clock::now() + test_support::kGenerousBound;
  while (Position(5) > -10 && std::chrono::steady_clock::now() < bound) {
  }
  ASSERT_EQ(k450_stop(handle_), K450_OK) << LastDetail();
  std::int32_t reached = 0;
  // A run ended by k450_stop counts as a normal end, so the wait gives K450_OK. The axis may run
  // on past -10 before the stop takes hold, so only an upper limit on the position can be checked.
  ASSERT_EQ(k450_wait(handle_, 5, 30.0, &reached), K450_OK) << LastDetail();
  EXPECT_LE(reached, -10);
  ASSERT_EQ(k450_any_moving(handle_, &any), K450_OK);
  EXPECT_EQ(any, 0);
  EXPECT_EQ(Commands(Received()),
            (std::vector<std::string>{
                "Axis5:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 99999999:GO CCW",
                "Stop 0"}));
}

// A jog is held motion: the program that let go of the controller holds it no more. A step
// move left running is the program's to leave.
TEST_F(MotionTest, AClosedHandleEndsItsJogButNotAStepMove) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen());
  // Far too long to finish during the test, so an axis found at rest after reopening would have
  // been stopped by the close.
  ASSERT_EQ(k450_move_by(handle_, 2, 99999999, 0, K450_TIMEOUT_DEFAULT, nullptr), K450_OK)
      << LastDetail();
  ASSERT_EQ(k450_close(handle_), K450_OK) << LastDetail();
  // Opens into handle_ again, so the later calls and TearDown use the new handle.
  ASSERT_EQ(k450_open(&handle_), K450_OK) << LastDetail();
  EXPECT_TRUE(Moving(2));
  // Ends the step move, so that the jog alone is running at the next close. This call accounts for
  // the first "Stop 0" in the log below.
  ASSERT_EQ(k450_stop(handle_), K450_OK) << LastDetail();
  ASSERT_EQ(k450_jog(handle_, 4, K450_CW), K450_OK) << LastDetail();
  // The second "Stop 0" comes from this close, as the test makes no further call to k450_stop.
  ASSERT_EQ(k450_close(handle_), K450_OK) << LastDetail();
  ASSERT_EQ(k450_open(&handle_), K450_OK) << LastDetail();
  EXPECT_FALSE(Moving(4));
  EXPECT_EQ(
      Commands(Received()),
      (std::vector<std::string>{
          "Axis2:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 99999999:Go CW", "Stop 0",
          "Axis4:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 99999999:GO CW",
          "Stop 0"}));
}

// At one pulse a second at first, a move stopped at once has not covered its first pulse:
// its position and status are as before, but it was seen moving, so it started.
TEST_F(MotionTest, AMoveStoppedBeforeItsFirstPulseHadStarted) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen());
  // The start speed is 1 and the driving speed 2 pulses a second, and the large rate stretches the
  // change between them. The stop therefore arrives well within the first second.
  ASSERT_EQ(k450_set_profile(handle_, 1, 1, 9999, 2), K450_OK);
  ASSERT_EQ(k450_move_by(handle_, 1, 1000, 0, K450_TIMEOUT_NONE, nullptr), K450_OK);
  // Has to come before the stop: afterwards neither position nor status tells that the axis ever
  // ran.
  ASSERT_TRUE(Moving(1));
  ASSERT_EQ(k450_stop(handle_), K450_OK);
  std::int32_t reached = 12345;
  EXPECT_EQ(k450_wait(handle_, 1, K450_TIMEOUT_NONE, &reached), K450_OK) << LastDetail();
  EXPECT_EQ(reached, 0);
}

// A move on an axis that moves already is refused and not sent: the run under way is not
// taken for it.
TEST_F(MotionTest, AMoveOnAMovingAxisIsNotStarted) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen());
  // At 1000 pulses a second this runs for about 90 seconds, long enough to be under way through
  // all the refused calls below.
  ASSERT_EQ(k450_move_by(handle_, 1, 90000, 0, K450_TIMEOUT_NONE, nullptr), K450_OK);
  EXPECT_EQ(k450_move_by(handle_, 1, -20, 1, K450_TIMEOUT_DEFAULT, nullptr), K450_E_NOT_STARTED);
  EXPECT_NE(LastDetail().find("axis 1 is moving"), std::string::npos) << LastDetail();
  // The wait flag is 0 here, so the refusal comes from the start itself and not from a wait.
  EXPECT_EQ(k450_move_to(handle_, 1, 0, 0, K450_TIMEOUT_DEFAULT, nullptr), K450_E_NOT_STARTED);
  EXPECT_EQ(k450_home(handle_, 1, 1, 0, K450_TIMEOUT_DEFAULT, nullptr), K450_E_NOT_STARTED);
  EXPECT_EQ(k450_jog(handle_, 1, K450_CCW), K450_E_NOT_STARTED);
  ASSERT_EQ(k450_stop(handle_), K450_OK);
  EXPECT_FALSE(Moving(1));  // the reply comes after the stop has been taken
  // The four refused calls left no trace, not even the "Memsw0" line that an origin return sends
  // ahead of its motion.
  EXPECT_EQ(
      Commands(Received()),
      (std::vector<std::string>{
          "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 90000:Go CW", "Stop 0"}));
}

TEST_F(MotionTest, APresetPositionIsReadBack) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen());
  ASSERT_EQ(k450_set_position(handle_, 6, -500), K450_OK) << LastDetail();
  EXPECT_EQ(Position(6), -500);
  EXPECT_EQ(Commands(Received()), std::vector<std::string>{"Axis6:Position -500"});
}

// How a waited move ends, each outcome its own result, and the status that says why.
struct OutcomeCase {
  const char* name;
  std::vector<std::string> simArgs;
  // Signed as in k450_move_by: above zero is CW, below is CCW.
  std::int32_t pulses;
  std::int32_t result;
  std::int32_t position;  // where the axis ends
  std::int32_t flag;      // the K450_STATUS_ flag it then shows, or 0
};

using test_support::PrintTo;

// Takes the parameter interface alone, since testing::TestWithParam would bring in a second
// testing::Test beside the one LibraryTest already derives from.
class MoveOutcomeTest : public LibraryTest, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(MoveOutcomeTest, IsReportedAsItsOwnResult) {
  const OutcomeCase& tested = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartAndOpen(tested.simArgs));
  // The higher driving speed keeps the cases short: 3000 pulses take about 0.16 s, against 3 s at
  // the start values.
  ASSERT_EQ(k450_set_profile(handle_, 1, 100, 10, 20000), K450_OK);
  // No case ends at this value, so the check below shows that the position is written for failed
  // moves as well.
  std::int32_t reached = 12345;
  EXPECT_EQ(k450_move_by(handle_, 1, tested.pulses, 1, kNoBound, &reached), tested.result)
      << LastDetail();
  if (tested.result != K450_OK) {
    EXPECT_NE(LastDetail().find("axis 1"), std::string::npos);
  }
  EXPECT_EQ(reached, tested.position);
  std::int32_t flags = 0;
  // Only the flags are asked for; the registers and the text are declined with null and a size of
  // 0.
  ASSERT_EQ(k450_status(handle_, 1, &flags, nullptr, nullptr, nullptr, nullptr, 0), K450_OK);
  if (tested.flag != 0) {
    EXPECT_NE(flags & tested.flag, 0) << flags;
  }
  EXPECT_EQ(flags & K450_STATUS_MOVING, 0);
}

// K450_E_LIMIT is for a move that ran and was cut short: with travel up to 1000, 3000 pulses end
// at 1000. K450_E_NOT_STARTED is for one that never left its place, such as a CW move on the CW
// limit, which stays at 100000. Only the limit ahead blocks: from -100000 on the CCW limit, 3000
// pulses CW end at -97000.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, MoveOutcomeTest,
    testing::Values(OutcomeCase{"Ran", {}, 3000, K450_OK, 3000, 0},
                    OutcomeCase{"CWLimitSensor",
                                {"--travel", "1:-1000,1000"},
                                3000,
                                K450_E_LIMIT,
                                1000,
                                K450_STATUS_CW_LIMIT},
                    OutcomeCase{"CCWLimitSensor",
                                {"--travel", "1:-1000,1000"},
                                -3000,
                                K450_E_LIMIT,
                                -1000,
                                K450_STATUS_CCW_LIMIT},
                    OutcomeCase{"CWSoftwareLimit",
                                {"--soft-limits", "1:,700"},
                                3000,
                                K450_E_LIMIT,
                                700,
                                K450_STATUS_CW_SOFT_LIMIT},
                    OutcomeCase{"CCWSoftwareLimit",
                                {"--soft-limits", "1:-300,"},
                                -3000,
                                K450_E_LIMIT,
                                -300,
                                K450_STATUS_CCW_SOFT_LIMIT},
                    OutcomeCase{"NotStartedOnTheLimitAhead",
                                {"--state", "1:cw-limit", "--position", "1:100000"},
                                3000,
                                K450_E_NOT_STARTED,
                                100000,
                                K450_STATUS_CW_LIMIT},
                    OutcomeCase{"NotStartedUnselectable",
                                {"--state", "1:unselectable", "--position", "1:5"},
                                3000,
                                K450_E_NOT_STARTED,
                                5,
                                0},
                    OutcomeCase{"NotStartedWithoutStage",
                                {"--state", "1:disconnected"},
                                -3000,
                                K450_E_NOT_STARTED,
                                0,
                                K450_STATUS_DISCONNECTED},
                    OutcomeCase{"LeavesTheLimitBehind",
                                {"--state", "1:ccw-limit", "--position", "1:-100000"},
                                3000,
                                K450_OK,
                                -97000,
                                0}),
    test_support::CaseName());

// A move started without waiting gives its outcome to a later wait, and to a poll loop.
TEST_F(MotionTest, AMoveWithoutWaitGivesItsOutcomeToTheWait) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen({"--travel", "2:-1000,1000"}));
  ASSERT_EQ(k450_set_profile(handle_, 2, 100, 10, 20000), K450_OK);
  // Success here means only that the move started. That it cannot cover 5000 pulses, with travel
  // ending at 1000, comes out in the wait.
  ASSERT_EQ(k450_move_by(handle_, 2, 5000, 0, K450_TIMEOUT_DEFAULT, nullptr), K450_OK);
  std::int32_t reached = 0;
  EXPECT_EQ(k450_wait(handle_, 2, K450_TIMEOUT_DEFAULT, &reached), K450_E_LIMIT) << LastDetail();
  EXPECT_EQ(reached, 1000);

  // Moves away from the limit just reached, so it may start: 1000 - 500 = 500.
  ASSERT_EQ(k450_move_by(handle_, 2, -500, 0, K450_TIMEOUT_DEFAULT, nullptr), K450_OK);
  std::int32_t done = 0;
  std::int32_t result = K450_OK;
  // The count keeps a move that never reports its end from hanging the test. `result` holds what
  // the last poll gave, which is the outcome of the move once `done` is 1.
  for (int polls = 0; done == 0 && polls < 100000; ++polls) {
    result = k450_wait_poll(handle_, 2, &done, &reached);
  }
  EXPECT_EQ(done, 1);
  EXPECT_EQ(result, K450_OK) << LastDetail();
  EXPECT_EQ(reached, 500);
}

}  // namespace
}  // namespace k450_test
