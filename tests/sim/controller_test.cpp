// The controller's answers to whole lines.
#include "controller.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "fake_clock.h"

namespace {

using Replies = std::vector<std::string>;
using test_support::PrintTo;

class ControllerTest : public testing::Test {
 protected:
  // For lines that must be accepted: it fails the test on a refusal but still returns the replies,
  // so the caller's own comparison also runs. Lines expected to be refused go to Handle directly.
  Replies Ask(const std::string& line) {
    const sim::Answer answer = controller_.Handle(line);
    EXPECT_EQ(answer.refusal, "") << line;
    return answer.replies;
  }

  // Must stay above the controller: members are built in this order, and the controller is given
  // this clock and reads the times set on it later.
  sim_test::FakeClock clock_;
  sim::Controller controller_{"VELTRA,K450,SIM,1.0", clock_};
};

TEST_F(ControllerTest, AnswersTheIdentity) {
  EXPECT_EQ(Ask("*IDN?"), Replies{"VELTRA,K450,SIM,1.0"});
}

TEST_F(ControllerTest, AnswersEachQueryOfALineInItsOrder) {
  // The extra parentheses keep the macro from splitting the list at its commas, as braces do not
  // group macro arguments.
  EXPECT_EQ(Ask("Axis1:SB3?:SB1?:SB2?:Position?"), (Replies{"1", "0", "0", "0"}));
}

TEST_F(ControllerTest, APresetIsAnsweredByNothingAndShowsInThePositionOfThatAxisOnly) {
  EXPECT_EQ(Ask("Axis6:Position -500"), Replies{});
  EXPECT_EQ(Ask("Axis6:Position?"), Replies{"-500"});
  EXPECT_EQ(Ask("Axis5:Position?"), Replies{"0"});
  // The clauses of a line take effect in order, so a query sees a preset made earlier in the same
  // line.
  EXPECT_EQ(Ask("Axis6:Position 2147483647:Position?"), Replies{"2147483647"});
}

TEST_F(ControllerTest, SettingsAreAnsweredByNothing) {
  EXPECT_EQ(Ask("Axis3:Memsw0 12"), Replies{});
  EXPECT_EQ(Ask("Axis3:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 100"), Replies{});
  EXPECT_EQ(Ask("Stop 0"), Replies{});
}

// The bad clause stands second, after a preset that is good by itself. That the position is still
// 0 afterwards shows the line is checked as a whole before any of it is carried out.
TEST_F(ControllerTest, ALineWithOneBadClauseDoesNothingAtAll) {
  const sim::Answer answer = controller_.Handle("Axis2:Position 5:Position 1.5:Position?");
  EXPECT_EQ(answer.replies, Replies{});
  EXPECT_NE(answer.refusal, "");
  EXPECT_EQ(Ask("Axis2:Position?"), Replies{"0"});
}

// Silence alone would look the same as an accepted setting, so the refusal is checked too.
TEST_F(ControllerTest, ALineItCannotReadGetsNoReply) {
  for (const char* line : {"Axis0:SB1?", "Axis1SB1?", "Axis1:", "*IDN", "MotionAll", ""}) {
    const sim::Answer answer = controller_.Handle(line);
    EXPECT_EQ(answer.replies, Replies{}) << line;
    EXPECT_NE(answer.refusal, "") << line;
  }
}

struct StartCase {
  const char* name;
  sim::AxisSetup setup;
  // The replies as text, in the order in which the test asks for them.
  Replies registers;  // SB3, SB1, SB2, position
};

class StartState : public testing::TestWithParam<StartCase> {};

// Starts from a default setup and applies one change, so a case names just the fields that differ.
// Lambdas passed here must not capture.
sim::AxisSetup Setup(void (*change)(sim::AxisSetup&)) {
  sim::AxisSetup setup;
  change(setup);
  return setup;
}

TEST_P(StartState, ShowsInTheRegistersOfItsAxisOnly) {
  sim_test::FakeClock clock;
  std::array<sim::AxisSetup, sim::kAxisCount> setups;
  // Index 3 is axis 4, as lines count axes from 1. The neighbours 3 and 5 are asked as well, which
  // would catch a setup put one place off.
  setups[3] = GetParam().setup;
  sim::Controller controller("VELTRA,K450,SIM,1.0", clock, setups);
  EXPECT_EQ(controller.Handle("Axis4:SB3?:SB1?:SB2?:Position?").replies, GetParam().registers);
  for (const char* other : {"Axis3:SB3?:SB1?:SB2?:Position?", "Axis5:SB3?:SB1?:SB2?:Position?"}) {
    EXPECT_EQ(controller.Handle(other).replies, (Replies{"1", "0", "0", "0"}));
  }
}

// SB1 shows 2 for a hardware limit and 4 for a software limit; SB2 shows 1 and 2 for the cw and
// ccw ends, 4 and 8 for the software ones. Bits add up: on both cw limits SB1 is 2 + 4 = 6 and SB2
// is 1 + 4 = 5. A disconnected axis shows both ends at once, 1 + 2 = 3.
INSTANTIATE_TEST_SUITE_P(
    States, StartState,
    testing::Values(StartCase{"Default", {}, {"1", "0", "0", "0"}},
                    StartCase{"Unselectable",
                              Setup([](sim::AxisSetup& s) { s.selectable = false; }),
                              {"0", "0", "0", "0"}},
                    StartCase{"Disconnected",
                              Setup([](sim::AxisSetup& s) { s.connected = false; }),
                              {"1", "2", "3", "0"}},
                    StartCase{"OnCwLimit",
                              Setup([](sim::AxisSetup& s) { s.place = s.count = 100000; }),
                              {"1", "2", "1", "100000"}},
                    StartCase{"OnCcwLimit",
                              Setup([](sim::AxisSetup& s) {
                                s.travel = {-500, 900};
                                // The place and the count differ on purpose: the limit follows the
                                // place, while the position reply gives the count of 12.
                                s.place = -500;
                                s.count = 12;
                              }),
                              {"1", "2", "2", "12"}},
                    StartCase{"OnCwSoftLimit",
                              Setup([](sim::AxisSetup& s) {
                                s.place = s.count = 250;
                                // Standing exactly on the limit is enough to report it; the count
                                // need not be past it.
                                s.cwSoftLimit = 250;
                              }),
                              {"1", "4", "4", "250"}},
                    StartCase{"BeyondCcwSoftLimit",
                              Setup([](sim::AxisSetup& s) {
                                // The place stays 0, so the software bit is set by the count and
                                // no hardware bit joins it.
                                s.count = -7;
                                s.ccwSoftLimit = -5;
                                s.cwSoftLimit = 5;
                              }),
                              {"1", "4", "8", "-7"}},
                    StartCase{"WithinSoftLimits",
                              Setup([](sim::AxisSetup& s) {
                                s.ccwSoftLimit = -5;
                                s.cwSoftLimit = 5;
                              }),
                              {"1", "0", "0", "0"}},
                    StartCase{"OnLimitAndSoftLimit",
                              Setup([](sim::AxisSetup& s) {
                                // The count is far past the software limit while the place is
                                // exactly on the hardware end, so neither report may hide the
                                // other.
                                s.place = s.count = 100000;
                                s.cwSoftLimit = 100;
                              }),
                              {"1", "6", "5", "100000"}},
                    StartCase{"PositionCount",
                              Setup([](sim::AxisSetup& s) { s.count = -2147483647 - 1; }),
                              {"1", "0", "0", "-2147483648"}}),
    test_support::CaseName());

}  // namespace

namespace {

using namespace std::chrono_literals;

// Axis n has the bit of value 2 to the power n - 1, so axes 2 and 6 give 2 + 32 = 34. Axis 6 makes
// 200 pulses in 10 + 189 + 10 = 209 ms, which is exactly the sum of the three advances, 60 + 49 +
// 100.
TEST_F(ControllerTest, TheMotionQueryNamesTheMovingAxesAsBitsUntilTheirMovesEnd) {
  EXPECT_EQ(Ask("Axis2:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 100:Go CCW"),
            Replies{});
  EXPECT_EQ(Ask("MotionAll?"), Replies{"2"});
  EXPECT_EQ(Ask("Axis6:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 200:Go CW"),
            Replies{});
  EXPECT_EQ(Ask("MotionAll?"), Replies{"34"});
  EXPECT_EQ(Ask("Axis2:SB1?:Position?:SB2?"), (Replies{"64", "0", "0"}));
  clock_.Advance(60ms);
  EXPECT_EQ(Ask("Axis2:Position?"), Replies{"-55"});
  clock_.Advance(49ms);  // the step of 100 takes 109 ms
  EXPECT_EQ(Ask("MotionAll?"), Replies{"32"});
  EXPECT_EQ(Ask("Axis2:SB1?:Position?"), (Replies{"0", "-100"}));
  clock_.Advance(100ms);
  EXPECT_EQ(Ask("MotionAll?"), Replies{"0"});
  EXPECT_EQ(Ask("Axis6:Position?"), Replies{"200"});
}

TEST_F(ControllerTest, StopEndsEveryMoveAtOnceWhereItIs) {
  Ask("Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 99999999:GO CW");
  Ask("Axis3:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 2000:Pulse 99999999:GO CCW");
  clock_.Advance(110ms);
  EXPECT_EQ(Ask("Stop 0"), Replies{});
  EXPECT_EQ(Ask("MotionAll?"), Replies{"0"});
  EXPECT_EQ(Ask("Axis1:SB1?:Position?"), (Replies{"0", "105"}));  // 5.5 + 100 at 1000 pps
  EXPECT_EQ(Ask("Axis3:Position?"), Replies{"-210"});             // 10.5 + 200 at 2000 pps
  clock_.Advance(1s);
  EXPECT_EQ(Ask("Axis1:Position?"), Replies{"105"});
}

// The clock does not advance between the lines, so the settings must already hold when the start
// arrives. During the search SB1 shows 16 in place of the 64 of an ordinary move. The preset of
// 5000 makes the final 0 telling: the count is zero at the end because of the origin move, not
// because it never changed.
TEST_F(ControllerTest, TheOriginCommandsGoBackToBackAndTheAxisReportsOriginDetection) {
  Ask("Axis3:Position 5000");
  Ask("Axis3:Memsw0 12");
  Ask("Axis3:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:GO ORG");
  EXPECT_EQ(Ask("MotionAll?"), Replies{"4"});
  EXPECT_EQ(Ask("Axis3:SB1?"), Replies{"16"});
  clock_.Advance(1000s);
  EXPECT_EQ(Ask("MotionAll?"), Replies{"0"});
  EXPECT_EQ(Ask("Axis3:SB1?:Position?"), (Replies{"0", "0"}));
}

// Unlike a line with a bad clause, which has no effect, a line that reads well is carried out up
// to the start the axis refuses. Its driving speed of 2000 therefore stays set for later moves.
TEST_F(ControllerTest, AStartTheAxisCannotMakeIsNotedButTheLinesSettingsHold) {
  Ask("Axis1:Pulse 1000:GO CW");
  clock_.Advance(10ms);
  const sim::Answer answer = controller_.Handle("Axis1:FSpeed0 2000:GO CCW");
  EXPECT_EQ(answer.replies, Replies{});
  // The reason names the axis by its number in the line, which is what makes a noted refusal
  // traceable.
  EXPECT_NE(answer.refusal.find("axis 1"), std::string::npos) << answer.refusal;
  EXPECT_EQ(Ask("MotionAll?"), Replies{"1"});
  Ask("Stop 0");
  // The next move goes at the driving speed the refused line set.
  Ask("Axis1:Pulse 99999999:GO CCW");
  // The count after the stop is read instead of assumed, so the check rests on the distance alone.
  // In 110 ms the new speed gives 10.5 + 200 = 210.5 pulses, where the old 1000 pps would have
  // given 105.
  const std::int32_t from = std::stoi(Ask("Axis1:Position?")[0]);
  clock_.Advance(110ms);
  EXPECT_EQ(std::stoi(Ask("Axis1:Position?")[0]), from - 210);
}

struct BlockedCase {
  const char* name;
  sim::AxisSetup setup;
  // Has to be a well-formed line for axis 1; otherwise the refusal would come from reading the
  // line and not from the state of the axis.
  const char* line;
};

class MoveRefused : public testing::TestWithParam<BlockedCase> {};

// A refusal alone does not prove that the axis stood still, so the motion bits are asked for as
// well.
TEST_P(MoveRefused, NothingMovesAndTheRefusalIsNoted) {
  sim_test::FakeClock clock;
  std::array<sim::AxisSetup, sim::kAxisCount> setups;
  setups[0] = GetParam().setup;
  sim::Controller controller("VELTRA,K450,SIM,1.0", clock, setups);
  const sim::Answer answer = controller.Handle(GetParam().line);
  EXPECT_EQ(answer.replies, Replies{});
  EXPECT_NE(answer.refusal, "");
  EXPECT_EQ(controller.Handle("MotionAll?").replies, Replies{"0"});
}

// Both kinds of start are covered, with pulses and to the origin. The soft limit of 0 meets the
// default count of 0, so that axis is on its limit without having moved.
INSTANTIATE_TEST_SUITE_P(
    States, MoveRefused,
    testing::Values(
        BlockedCase{"Unselectable", Setup([](sim::AxisSetup& s) { s.selectable = false; }),
                    "Axis1:Pulse 10:Go CW"},
        BlockedCase{"Disconnected", Setup([](sim::AxisSetup& s) { s.connected = false; }),
                    "Axis1:GO ORG"},
        BlockedCase{"OnTheCwLimit", Setup([](sim::AxisSetup& s) { s.place = s.count = 100000; }),
                    "Axis1:Pulse 99999999:GO CW"},
        BlockedCase{"OnTheCwSoftLimit", Setup([](sim::AxisSetup& s) { s.cwSoftLimit = 0; }),
                    "Axis1:Pulse 10:Go CW"}),
    test_support::CaseName());

}  // namespace
