// One axis moving on a clock of the test's own: where it is while it moves, when it stops,
// what it reports on the way and at the limits, and what it refuses.
#include "axis.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

#include "case_name.h"

namespace {

using namespace std::chrono_literals;
using sim::Axis;
using sim::AxisSetup;
using sim::Move;
using sim::TimePoint;
using test_support::PrintTo;

// One hour past a default TimePoint, so an axis that took an unset time for the start of a move
// would give counts far from those expected here.
const TimePoint t0 = TimePoint{} + 1h;

// 100 to 1000 pps in 10 ms: a step of 100 pulses takes 109 ms, 5.5 pulses on each ramp.
class AxisTest : public testing::Test {
 protected:
  // The default argument lets the plain fixture be built without a setup, while derived fixtures
  // pass their own limits through the same constructor.
  explicit AxisTest(AxisSetup setup = {}) : axis_(setup) {}
  // Sets the pulse count before the start, since Start takes its distance from the count already
  // set. An empty answer means the move was accepted. The ASSERT leaves Step alone, not the
  // calling test, so the checks after a failed start still run.
  void Step(std::int64_t pulses, Move move, TimePoint at = t0) {
    axis_.SetPulses(pulses);
    ASSERT_EQ(axis_.Start(move, at), "");
  }
  Axis axis_;
};

TEST_F(AxisTest, AStepCountsItsPulsesAsTimeGoesAndEndsOnTheLast) {
  axis_.Preset(1000, t0);
  Step(100, Move::kCw);
  EXPECT_TRUE(axis_.Moving(t0));
  EXPECT_EQ(axis_.PositionCount(t0), 1000);
  EXPECT_EQ(axis_.PositionCount(t0 + 10ms), 1005);  // 5.5 pulses speeding up
  EXPECT_EQ(axis_.PositionCount(t0 + 60ms), 1055);  // then 1000 pps
  EXPECT_EQ(axis_.PositionCount(t0 + 99ms), 1094);  // 94.5 at the start of slowing down
  EXPECT_EQ(axis_.Sb1(t0 + 108ms), sim::sb1::kMoving);
  EXPECT_TRUE(axis_.Moving(t0 + 108ms));
  // The end instant itself already counts as standing, so Moving turns false at 109 ms and not
  // just after it.
  EXPECT_FALSE(axis_.Moving(t0 + 109ms));
  EXPECT_EQ(axis_.PositionCount(t0 + 109ms), 1100);
  EXPECT_EQ(axis_.Sb1(t0 + 109ms), 0);
  EXPECT_EQ(axis_.PositionCount(t0 + 1h), 1100);
}

// The fraction is dropped from the distance, not rounded down on the count: 55.5 pulses down shows
// as -55, where a floor would give -56.
TEST_F(AxisTest, AStepCcwCountsDown) {
  Step(100, Move::kCcw);
  EXPECT_EQ(axis_.PositionCount(t0 + 60ms), -55);
  EXPECT_EQ(axis_.PositionCount(t0 + 200ms), -100);
}

// The ramps average 3000 pps over 100 ms. The 400 pulses between them take 80 ms at 5000 pps, so
// slowing down starts at 180 ms and the move ends at 280 ms.
TEST_F(AxisTest, TheProfileOfTheNextMoveIsTheOneSet) {
  axis_.Profile() = sim::SpeedProfile{1000, 100, 5000};  // 300 pulses on each ramp
  Step(1000, Move::kCw);
  EXPECT_EQ(axis_.PositionCount(t0 + 100ms), 300);
  EXPECT_EQ(axis_.PositionCount(t0 + 180ms), 700);
  EXPECT_TRUE(axis_.Moving(t0 + 279ms));
  EXPECT_FALSE(axis_.Moving(t0 + 280ms));
}

// No slowing down follows a stop: the count read at the instant of the stop is the one that holds
// an hour later. The long step keeps the axis far from its own end when it is stopped.
TEST_F(AxisTest, StopHoldsTheAxisWhereItIsAtOnce) {
  Step(99999999, Move::kCw);
  axis_.Stop(t0 + 60ms);
  EXPECT_FALSE(axis_.Moving(t0 + 60ms));
  EXPECT_EQ(axis_.PositionCount(t0 + 60ms), 55);
  EXPECT_EQ(axis_.PositionCount(t0 + 1h), 55);
  EXPECT_EQ(axis_.Sb1(t0 + 1h), 0);
  // And the next move starts from there.
  Step(10, Move::kCcw, t0 + 2h);
  EXPECT_EQ(axis_.PositionCount(t0 + 3h), 45);
}

// Step still expects the start to be accepted. Zero pulses is a move that is over at the instant
// it begins, not a refusal.
TEST_F(AxisTest, AStepOfNoPulsesDoesNotMove) {
  Step(0, Move::kCw);
  EXPECT_FALSE(axis_.Moving(t0));
  EXPECT_EQ(axis_.Sb1(t0), 0);
}

// Place and count are separate: the hardware ends go by the place, which a preset leaves alone.
// Here the place is 100 when the count becomes -500, so the default end at 100000 is met after
// 99900 pulses, at a count of 99400.
TEST_F(AxisTest, APresetSetsTheCountNotThePlaceAndWaitsForTheAxisToStand) {
  Step(100, Move::kCw);
  EXPECT_NE(axis_.Preset(5, t0 + 50ms), "");
  EXPECT_EQ(axis_.PositionCount(t0 + 50ms), 45);
  EXPECT_EQ(axis_.Preset(-500, t0 + 1s), "");
  EXPECT_EQ(axis_.PositionCount(t0 + 1s), -500);
  // The travel still ends where it did: 99900 pulses further on.
  Step(99999999, Move::kCw, t0 + 2s);
  EXPECT_EQ(axis_.PositionCount(t0 + 1000s), -500 + 99900);
  EXPECT_EQ(axis_.Sb2(t0 + 1000s), sim::sb2::kCwLimit);
}

TEST_F(AxisTest, AStartWhileMovingIsRefusedAndTheMoveGoesOn) {
  Step(100, Move::kCw);
  // Changing the pulses during a move must not shorten the move under way; it still ends at 100.
  axis_.SetPulses(5);
  EXPECT_NE(axis_.Start(Move::kCcw, t0 + 50ms), "");
  EXPECT_NE(axis_.Start(Move::kOrigin, t0 + 50ms), "");
  EXPECT_EQ(axis_.PositionCount(t0 + 1s), 100);
}

// Two pulses past 2147483647 wrap to 2147483649 - 4294967296 = -2147483647. The count neither
// sticks at the maximum nor stops the move.
TEST_F(AxisTest, TheCountIsA32BitCounter) {
  axis_.Preset(2147483647, t0);
  Step(2, Move::kCw);
  EXPECT_EQ(axis_.PositionCount(t0 + 1s), -2147483647);
}

class AxisTravelTest : public AxisTest {
 protected:
  // Static, because it is called for the base class argument before the fixture object exists.
  static AxisSetup Travel() {
    AxisSetup setup;
    setup.travel = {-200, 300};
    return setup;
  }
  AxisTravelTest() : AxisTest(Travel()) {}
};

// A move cut off by an end has no slowing ramp: the last 294.5 pulses run at full speed after the
// first 10 ms. The limit bits belong to the place, so they stay set at the start of the move away
// and clear once a whole pulse has been made.
TEST_F(AxisTravelTest, AMoveThatReachesAnEndStopsThereAndReportsItUntilItMovesAway) {
  Step(99999999, Move::kCw);
  // 5.5 pulses speeding up, then 1000 pps: the end, 300 on, after 304.5 ms.
  EXPECT_EQ(axis_.PositionCount(t0 + 300ms), 295);
  EXPECT_EQ(axis_.Sb2(t0 + 300ms), 0);
  EXPECT_TRUE(axis_.Moving(t0 + 304ms));
  EXPECT_FALSE(axis_.Moving(t0 + 305ms));
  EXPECT_EQ(axis_.PositionCount(t0 + 305ms), 300);
  EXPECT_EQ(axis_.Sb1(t0 + 305ms), sim::sb1::kLimitOrStageError);
  EXPECT_EQ(axis_.Sb2(t0 + 305ms), sim::sb2::kCwLimit);

  axis_.SetPulses(5);
  EXPECT_NE(axis_.Start(Move::kCw, t0 + 1s), "") << "no further towards the limit";
  Step(5, Move::kCcw, t0 + 1s);
  EXPECT_EQ(axis_.Sb1(t0 + 1s), sim::sb1::kMoving | sim::sb1::kLimitOrStageError);
  // Five pulses are too few to reach full speed. After 5 ms the speed is 550 pps, an average of
  // 325 pps, so 1.6 pulses are done and one is counted.
  EXPECT_EQ(axis_.PositionCount(t0 + 1s + 5ms), 299);
  EXPECT_EQ(axis_.Sb2(t0 + 1s + 5ms), 0);
  EXPECT_EQ(axis_.Sb1(t0 + 1s + 5ms), sim::sb1::kMoving);
  EXPECT_EQ(axis_.PositionCount(t0 + 2s), 295);
  EXPECT_EQ(axis_.Sb1(t0 + 2s), 0);
}

TEST_F(AxisTravelTest, TheCcwEndLikewise) {
  Step(250, Move::kCcw);
  EXPECT_EQ(axis_.PositionCount(t0 + 1s), -200);
  EXPECT_EQ(axis_.Sb2(t0 + 1s), sim::sb2::kCcwLimit);
  EXPECT_EQ(axis_.Sb1(t0 + 1s), sim::sb1::kLimitOrStageError);
}

class AxisSoftLimitTest : public AxisTest {
 protected:
  static AxisSetup SoftLimits() {
    AxisSetup setup;
    setup.ccwSoftLimit = -40;
    setup.cwSoftLimit = 60;
    return setup;
  }
  AxisSoftLimitTest() : AxisTest(SoftLimits()) {}
};

// Software limits are compared with the count and have their own bits in both registers. A limit
// blocks further travel towards it but leaves the other direction free, here down to -40.
TEST_F(AxisSoftLimitTest, AMoveStopsAtASoftwareLimitOfTheCount) {
  Step(1000, Move::kCw);
  EXPECT_EQ(axis_.PositionCount(t0 + 1s), 60);
  EXPECT_EQ(axis_.Sb1(t0 + 1s), sim::sb1::kSoftwareLimit);
  EXPECT_EQ(axis_.Sb2(t0 + 1s), sim::sb2::kCwSoftwareLimit);
  axis_.SetPulses(1);
  EXPECT_NE(axis_.Start(Move::kCw, t0 + 1s), "");
  Step(1000, Move::kCcw, t0 + 2s);
  EXPECT_EQ(axis_.PositionCount(t0 + 3s), -40);
  EXPECT_EQ(axis_.Sb2(t0 + 3s), sim::sb2::kCcwSoftwareLimit);
}

// The second preset sets the limit bit without any move, as the registers are worked out from the
// count at the time of asking.
TEST_F(AxisSoftLimitTest, ThePresetMovesTheLimitsAlongTheTravel) {
  axis_.Preset(55, t0);
  Step(1000, Move::kCw);
  EXPECT_EQ(axis_.PositionCount(t0 + 1s), 60);  // five pulses on
  axis_.Preset(100, t0 + 1s);                   // now beyond it
  EXPECT_EQ(axis_.Sb2(t0 + 1s), sim::sb2::kCwSoftwareLimit);
}

struct RefusalCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  void (*setUp)(AxisSetup&);
  Move move;
};

class AxisRefusesToStart : public testing::TestWithParam<RefusalCase> {};

// The count is asked for a second after the refusal, so a move that had started in spite of it
// would show.
TEST_P(AxisRefusesToStart, AndStaysWhereItIs) {
  AxisSetup setup;
  GetParam().setUp(setup);
  Axis axis(setup);
  axis.SetPulses(10);
  EXPECT_NE(axis.Start(GetParam().move, t0), "");
  EXPECT_FALSE(axis.Moving(t0));
  EXPECT_EQ(axis.PositionCount(t0 + 1s), setup.count);
}

// The limit cases need the default travel of 100000 either way and a count of 0. A soft limit of 0
// therefore already stands at the axis, and a count of -9 lies beyond -5 while the place is on
// neither hardware end.
INSTANTIATE_TEST_SUITE_P(
    States, AxisRefusesToStart,
    testing::Values(
        RefusalCase{"Unselectable", [](AxisSetup& s) { s.selectable = false; }, Move::kCw},
        RefusalCase{"UnselectableOrigin", [](AxisSetup& s) { s.selectable = false; },
                    Move::kOrigin},
        RefusalCase{"Disconnected", [](AxisSetup& s) { s.connected = false; }, Move::kCcw},
        RefusalCase{"DisconnectedOrigin",
                    [](AxisSetup& s) {
                      s.connected = false;
                      s.place = s.count = 50;
                    },
                    Move::kOrigin},
        RefusalCase{"OnCwLimitGoingCw", [](AxisSetup& s) { s.place = s.count = 100000; },
                    Move::kCw},
        RefusalCase{"OnCcwLimitGoingCcw", [](AxisSetup& s) { s.place = s.count = -100000; },
                    Move::kCcw},
        RefusalCase{"OnCwSoftLimitGoingCw", [](AxisSetup& s) { s.cwSoftLimit = 0; }, Move::kCw},
        RefusalCase{"BeyondCcwSoftLimitGoingCcw",
                    [](AxisSetup& s) {
                      s.count = -9;
                      s.ccwSoftLimit = -5;
                    },
                    Move::kCcw}),
    test_support::CaseName());

}  // namespace
