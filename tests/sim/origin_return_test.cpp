// The twelve origin-return methods: the runs each makes from a few places, and an axis that
// makes them ends on the origin with the count 0.
#include "origin_return.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ostream>
#include <vector>

#include "axis.h"
#include "case_name.h"

namespace {

using namespace std::chrono_literals;
using test_support::PrintTo;

// Checks the return to the origin at two levels. The table test calls the planner directly, adds
// up the signed runs it gives and compares them with runs written out by hand; place 0 is the
// sensor and positive pulses go CW. The other tests start the return on a whole axis and read its
// count and status. They pass in each moment themselves, so nothing waits and even 200 years go by
// at once.
const sim::TravelRange kTravel{-1000, 2000};
const sim::SpeedProfile kProfile{100, 10, 1000};

// A run as the table writes it: signed pulses, and whether it goes at L throughout.
struct Way {
  std::int64_t pulses;
  // A table entry such as {300} leaves this false, so it also demands that the run does not stay
  // at L.
  bool atInitialSpeed = false;
  bool operator==(const Way&) const = default;
};

void PrintTo(const Way& run, std::ostream* os) {
  *os << run.pulses << (run.atInitialSpeed ? " at L" : "");
}

struct MethodCase {
  const char* name;
  int method;
  std::int64_t place;
  sim::TravelRange travel;
  std::vector<Way> runs;
};

class OriginReturn : public testing::TestWithParam<MethodCase> {};

TEST_P(OriginReturn, MakesTheRunsOfItsMethodAndEndsOnTheSensor) {
  const MethodCase& c = GetParam();
  const std::vector<sim::Leg> legs = sim::PlanOriginReturn(c.method, c.place, c.travel, kProfile);
  std::vector<Way> runs;
  std::int64_t place = c.place;
  for (const sim::Leg& leg : legs) {
    const std::int64_t pulses = leg.run.Pulses();
    // At L throughout, the time is exactly pulses / 100: 100 pulses take 1 s, against 0.109 s with
    // the ramp to 1000 pps.
    const bool atL = std::abs(leg.run.Duration() - static_cast<double>(pulses) / 100) < 1e-9;
    runs.push_back(Way{leg.direction * pulses, atL});
    EXPECT_EQ(leg.stopAfter, pulses) << "an origin return is never cut short";
    place += leg.direction * pulses;
    // A run goes one way only, so checking the place after each leg covers the whole of it.
    EXPECT_GE(place, c.travel.ccwEnd);
    EXPECT_LE(place, c.travel.cwEnd);
  }
  EXPECT_EQ(runs, c.runs);
  EXPECT_EQ(place, 0);
}

// Each row's runs must add up to minus its place. M1SensorBehind goes 500 to 2000, back past the
// sensor to -100, then to 0, so that it arrives going CW. With the CCW end at -50, the back-off of
// 100 shrinks to 50, and so does the approach at L.
INSTANTIATE_TEST_SUITE_P(
    Methods, OriginReturn,
    testing::Values(
        MethodCase{"M1SensorAhead", 1, -300, kTravel, {{300}}},
        MethodCase{"M1SensorBehind", 1, 500, kTravel, {{1500}, {-2100}, {100}}},
        MethodCase{"M1OnTheSensor", 1, 0, kTravel, {}},
        MethodCase{"M2SensorAhead", 2, 500, kTravel, {{-500}}},
        MethodCase{"M2SensorBehind", 2, -300, kTravel, {{-700}, {1100}, {-100}}},
        MethodCase{
            "M3BacksOffAndApproachesAgainCw", 3, -300, kTravel, {{300}, {-100}, {100, true}}},
        MethodCase{"M3OnTheSensor", 3, 0, kTravel, {{-100}, {100, true}}},
        MethodCase{
            "M4BacksOffAndApproachesAgainCcw", 4, 500, kTravel, {{-500}, {100}, {-100, true}}},
        MethodCase{"M5RunsOnAndComesBackCcw", 5, -300, kTravel, {{300}, {100}, {-100, true}}},
        MethodCase{"M6RunsOnAndComesBackCw", 6, 500, kTravel, {{-500}, {-100}, {100, true}}},
        MethodCase{"M7FromTheCcwEnd", 7, 500, kTravel, {{-1500}, {1000}}},
        MethodCase{"M7OnTheCcwEnd", 7, -1000, kTravel, {{1000}}},
        MethodCase{"M8FromTheCwEnd", 8, 500, kTravel, {{1500}, {-2000}}},
        MethodCase{"M9", 9, 500, kTravel, {{-1500}, {1000}, {-100}, {100, true}}},
        MethodCase{"M10", 10, -300, kTravel, {{2300}, {-2000}, {100}, {-100, true}}},
        MethodCase{"M11", 11, 500, kTravel, {{-1500}, {1000}, {100}, {-100, true}}},
        MethodCase{"M12", 12, 500, kTravel, {{1500}, {-2000}, {-100}, {100, true}}},
        MethodCase{"BackOffShortenedByANearEnd",
                   3,
                   500,
                   {-50, 2000},
                   {{1500}, {-2050}, {50}, {-50}, {50, true}}},
        MethodCase{"RunOnShortenedByANearEnd", 5, -300, {-1000, 30}, {{300}, {30}, {-30, true}}}),
    test_support::CaseName());

class OriginReturnOfAnAxis : public testing::TestWithParam<int> {};

TEST_P(OriginReturnOfAnAxis, ReportsOriginDetectionThenStandsOnTheOriginCountingZero) {
  sim::AxisSetup setup;
  setup.travel = kTravel;
  setup.place = 500;
  // Differs from the place by 277, so a count of 0 at the end shows that the return set it, not
  // that it merely followed the place.
  setup.count = 777;
  setup.ccwSoftLimit = -50;  // on the count: the runs to either end cross one of them,
  setup.cwSoftLimit = 790;   // which does not stop an origin return
  sim::Axis axis(setup);
  const sim::TimePoint t0 = sim::TimePoint{} + 1h;
  axis.SetOriginMethod(GetParam());
  ASSERT_EQ(axis.Start(sim::Move::kOrigin, t0), "");
  EXPECT_TRUE(axis.Moving(t0 + 1ms));
  EXPECT_EQ(axis.Sb1(t0 + 1ms), sim::sb1::kOriginReturn);
  EXPECT_NE(axis.PositionCount(t0 + 20ms), 777);
  EXPECT_FALSE(axis.Moving(t0 + 60s));
  EXPECT_EQ(axis.PositionCount(t0 + 60s), 0);
  EXPECT_EQ(axis.Sb1(t0 + 60s), 0);
  EXPECT_EQ(axis.Sb2(t0 + 60s), 0);
  // The count follows the place from there.
  axis.SetPulses(25);
  // Ends at -25, inside the CCW soft limit of -50, which is on the new count.
  ASSERT_EQ(axis.Start(sim::Move::kCcw, t0 + 61s), "");
  EXPECT_EQ(axis.PositionCount(t0 + 62s), -25);
}

// Range leaves out its upper bound: methods 1 to 12.
INSTANTIATE_TEST_SUITE_P(Methods, OriginReturnOfAnAxis, testing::Range(1, 13));

// The way out is 4294967295 pulses and the way back 2147483647, together 6442450942 s or about
// 204.3 years of 365 days, hence the checks at 200 and 205. Neither sum fits in 32 bits.
TEST(OriginReturnOfAnAxis, CrossesTheWidestTravelAtOnePulseASecond) {
  sim::AxisSetup setup;
  setup.travel = {-2147483647 - 1, 2147483647};
  setup.place = setup.count = setup.travel.ccwEnd;
  sim::Axis axis(setup);
  axis.Profile() = sim::SpeedProfile{1, 1, 1};
  axis.SetOriginMethod(8);  // to the CW end, then the whole way back to the origin: 203 years
  const sim::TimePoint t0 = sim::TimePoint{} + 1h;
  const auto year = 24h * 365;
  ASSERT_EQ(axis.Start(sim::Move::kOrigin, t0), "");
  EXPECT_EQ(axis.PositionCount(t0 + 1000s), -2147483647 - 1 + 1000);
  EXPECT_TRUE(axis.Moving(t0 + 200 * year));
  EXPECT_FALSE(axis.Moving(t0 + 205 * year));
  EXPECT_EQ(axis.PositionCount(t0 + 205 * year), 0);
}

TEST(OriginReturnOfAnAxis, StoppedOnTheWaySetsNoCount) {
  sim::AxisSetup setup;
  setup.place = setup.count = 500;
  sim::Axis axis(setup);
  const sim::TimePoint t0 = sim::TimePoint{} + 1h;
  axis.SetOriginMethod(2);
  ASSERT_EQ(axis.Start(sim::Move::kOrigin, t0), "");
  axis.Stop(t0 + 60ms);
  EXPECT_FALSE(axis.Moving(t0 + 60ms));
  // 5.5 pulses in the 10 ms ramp and 50 in the next 50 ms make 55.5, of which 55 are counted: 500
  // - 55. Reading it an hour later shows that the stopped run does not go on.
  EXPECT_EQ(axis.PositionCount(t0 + 1h), 445);
  EXPECT_EQ(axis.Sb1(t0 + 1h), 0);
}

// No run is needed here, yet the return still counts as completed and replaces the 40 with 0.
TEST(OriginReturnOfAnAxis, OnTheSensorWithAStopMethodEndsAtOnce) {
  sim::AxisSetup setup;
  setup.count = 40;  // on the sensor, with a count from a preset
  sim::Axis axis(setup);
  const sim::TimePoint t0 = sim::TimePoint{} + 1h;
  ASSERT_EQ(axis.Start(sim::Move::kOrigin, t0), "");
  EXPECT_FALSE(axis.Moving(t0));
  EXPECT_EQ(axis.PositionCount(t0), 0);
}

}  // namespace
