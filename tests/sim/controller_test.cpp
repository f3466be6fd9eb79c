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

class ControllerTest : public testing::Test {
 protected:
  Replies Ask(const std::string& line) {
    const sim::Answer answer = controller_.Handle(line);
    EXPECT_EQ(answer.refusal, "") << line;
    return answer.replies;
  }

  sim_test::FakeClock clock_;
  sim::Controller controller_{"VELTRA,K450,SIM,1.0", clock_};
};

TEST_F(ControllerTest, AnswersTheIdentity) {
  EXPECT_EQ(Ask("*IDN?"), Replies{"VELTRA,K450,SIM,1.0"});
}

TEST_F(ControllerTest, AnswersEachQueryOfALineInItsOrder) {
  EXPECT_EQ(Ask("Axis1:SB3?:SB1?:SB2?:Position?"), (Replies{"1", "0", "0", "0"}));
}

TEST_F(ControllerTest, APresetIsAnsweredByNothingAndShowsInThePositionOfThatAxisOnly) {
  EXPECT_EQ(Ask("Axis6:Position -500"), Replies{});
  EXPECT_EQ(Ask("Axis6:Position?"), Replies{"-500"});
  EXPECT_EQ(Ask("Axis5:Position?"), Replies{"0"});
  EXPECT_EQ(Ask("Axis6:Position 2147483647:Position?"), Replies{"2147483647"});
}

TEST_F(ControllerTest, SettingsAreAnsweredByNothing) {
  EXPECT_EQ(Ask("Axis3:Memsw0 12"), Replies{});
  EXPECT_EQ(Ask("Axis3:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 100"), Replies{});
  EXPECT_EQ(Ask("Stop 0"), Replies{});
}

TEST_F(ControllerTest, ALineWithOneBadClauseDoesNothingAtAll) {
  const sim::Answer answer = controller_.Handle("Axis2:Position 5:Position 1.5:Position?");
  EXPECT_EQ(answer.replies, Replies{});
  EXPECT_NE(answer.refusal, "");
  EXPECT_EQ(Ask("Axis2:Position?"), Replies{"0"});
}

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
  Replies registers;  // SB3, SB1, SB2, position
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartState : public testing::TestWithParam<StartCase> {};

sim::AxisSetup Setup(void (*change)(sim::AxisSetup&)) {
  sim::AxisSetup setup;
  change(setup);
  return setup;
}

TEST_P(StartState, ShowsInTheRegistersOfItsAxisOnly) {
  sim_test::FakeClock clock;
  std::array<sim::AxisSetup, sim::kAxisCount> setups;
  setups[3] = GetParam().setup;
  sim::Controller controller("VELTRA,K450,SIM,1.0", clock, setups);
  EXPECT_EQ(controller.Handle("Axis4:SB3?:SB1?:SB2?:Position?").replies, GetParam().registers);
  for (const char* other : {"Axis3:SB3?:SB1?:SB2?:Position?", "Axis5:SB3?:SB1?:SB2?:Position?"}) {
    EXPECT_EQ(controller.Handle(other).replies, (Replies{"1", "0", "0", "0"}));
  }
}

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
                                s.place = -500;
                                s.count = 12;
                              }),
                              {"1", "2", "2", "12"}},
                    StartCase{"OnCwSoftLimit",
                              Setup([](sim::AxisSetup& s) {
                                s.place = s.count = 250;
                                s.cwSoftLimit = 250;
                              }),
                              {"1", "4", "4", "250"}},
                    StartCase{"BeyondCcwSoftLimit",
                              Setup([](sim::AxisSetup& s) {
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
                                s.place = s.count = 100000;
                                s.cwSoftLimit = 100;
                              }),
                              {"1", "6", "5", "100000"}},
                    StartCase{"PositionCount",
                              Setup([](sim::AxisSetup& s) { s.count = -2147483647 - 1; }),
                              {"1", "0", "0", "-2147483648"}}),
    test_support::CaseName());

}  // namespace
