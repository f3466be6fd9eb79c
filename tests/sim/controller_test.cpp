// The controller's answers to whole lines.
#include "controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST_F(ControllerTest, ALineWithOneBadClauseDoesNothingAtAll) {
  const sim::Answer answer = controller_.Handle("Axis2:Position 5:Position 1.5:Position?");
  EXPECT_EQ(answer.replies, Replies{});
  EXPECT_NE(answer.refusal, "");
  EXPECT_EQ(Ask("Axis2:Position?"), Replies{"0"});
}

TEST_F(ControllerTest, NothingMovesAndStopIsAnsweredByNothing) {
  EXPECT_EQ(Ask("MotionAll?"), Replies{"0"});
  EXPECT_EQ(Ask("Stop 0"), Replies{});
}

}  // namespace
