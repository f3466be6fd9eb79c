// Moves of the simulated axes through STGLINK.DLL under Wine: a step move runs to its end,
// and the stop command ends a move on its way.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "k450sim_process.h"
#include "line_exchange.h"
#include "wine_tests.h"

namespace {

using wine_test::Ask;
using wine_test::SendLine;
using wine_test::SimProcess;
using wine_test::Stglink;

// Far longer than any move here takes.
constexpr std::chrono::seconds kMoveBound{30};

class Motion : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.Ready());
    ASSERT_EQ(Stglink().init(), 1);
    ASSERT_EQ(Stglink().open(), 1);
  }
  void TearDown() override { Stglink().close(); }

  // Asks "MotionAll?" until no axis moves; false when one still moves after the bound.
  static bool WaitForMotionEnd() {
    const auto deadline = std::chrono::steady_clock::now() + kMoveBound;
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string reply = Ask(Stglink(), "MotionAll?");
      if (reply == "0\r") return true;
      if (reply.empty()) return false;  // the link failed
    }
    return false;
  }

  SimProcess sim_;
};

TEST_F(Motion, AStepMoveRunsToItsEnd) {
  ASSERT_TRUE(SendLine(Stglink(),
                       "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 150:Go CW"));
  ASSERT_TRUE(WaitForMotionEnd());
  EXPECT_EQ(Ask(Stglink(), "Axis1:Position?"), "150\r");
  EXPECT_EQ(Ask(Stglink(), "Axis1:SB1?"), "0\r");
  EXPECT_EQ(Ask(Stglink(), "Axis2:Position?"), "0\r") << "another axis moved";
}

TEST_F(Motion, TheStopCommandEndsAMoveOnItsWay) {
  // At 1000 pulses a second the move would take ten seconds.
  ASSERT_TRUE(SendLine(
      Stglink(), "Axis3:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 10000:Go CCW"));
  EXPECT_NE(Ask(Stglink(), "MotionAll?"), "0\r") << "the axis does not move";
  ASSERT_TRUE(SendLine(Stglink(), "Stop 0"));
  ASSERT_TRUE(WaitForMotionEnd());
  const std::string position = Ask(Stglink(), "Axis3:Position?");
  ASSERT_FALSE(position.empty());
  const long count = std::stol(position);
  EXPECT_LE(count, 0) << position;
  EXPECT_GT(count, -10000) << position;
}

}  // namespace
