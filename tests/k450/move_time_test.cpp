// The library's time of a step move against the simulator's own motion model: the default
// bound of a waited move is that time, times 1.5, plus 2 seconds.
#include "move_time.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "case_name.h"
#include "speed_profile.h"

namespace {

struct TimeCase {
  const char* name;
  k450::DriveProfile profile;
  // Given without a sign; the test negates it for the CCW direction.
  std::int64_t pulses;
};

using test_support::PrintTo;

class MoveTimeTest : public testing::TestWithParam<TimeCase> {};

TEST_P(MoveTimeTest, IsTheSimulatorsRunTime) {
  const TimeCase& tested = GetParam();
  const sim::SpeedProfile profile{static_cast<double>(tested.profile.initial),
                                  static_cast<double>(tested.profile.rate),
                                  static_cast<double>(tested.profile.speed)};
  const double expected = sim::Run(profile, tested.pulses).Duration();
  // The tolerance has a fixed and a relative part. With no pulses the expected time is 0 and only
  // the fixed 1e-9 remains; for "Slowest", about 1e8 seconds, the relative part allows some 0.1 s,
  // where a fixed 1e-9 would be finer than a double can resolve.
  EXPECT_NEAR(k450::MoveSeconds(tested.profile, tested.pulses), expected, 1e-9 + expected * 1e-9);
  EXPECT_NEAR(k450::MoveSeconds(tested.profile, -tested.pulses), expected, 1e-9 + expected * 1e-9)
      << "a CCW move takes as long";
  EXPECT_NEAR(k450::DefaultStepTimeout(tested.profile, tested.pulses), expected * 1.5 + 2.0, 1e-6);
}

// The cases cover each shape of run: with and without a stretch at driving speed, no speeding up
// at all, and the ends of the range. In "TooShortToReachDrivingSpeed", speeding up to 9000 would
// alone take more than the 300 pulses.
INSTANTIATE_TEST_SUITE_P(Profiles, MoveTimeTest,
                         testing::Values(TimeCase{"PanelStartValues", {100, 10, 1000}, 500},
                                         TimeCase{"ReachesDrivingSpeed", {100, 100, 5000}, 100000},
                                         TimeCase{
                                             "TooShortToReachDrivingSpeed", {100, 1000, 9000}, 300},
                                         TimeCase{"OnePulse", {100, 10, 1000}, 1},
                                         TimeCase{"DrivingNotAboveInitial", {5000, 10, 2000}, 7000},
                                         TimeCase{"EqualSpeeds", {800, 50, 800}, 1600},
                                         TimeCase{"Longest", {1, 9999, 999999}, 99999999},
                                         TimeCase{"Slowest", {1, 9999, 1}, 99999999},
                                         TimeCase{"NoPulses", {100, 10, 1000}, 0}),
                         test_support::CaseName());

// By hand: at 1000 pulses a second after 10 ms of speeding up from 100, 500 pulses take
// 2 * 0.01 + (500 - 2 * 5.5) / 1000 seconds.
TEST(MoveTime, ThePanelsStartValues) {
  EXPECT_DOUBLE_EQ(k450::MoveSeconds({100, 10, 1000}, 500), 0.02 + 0.489);
  // That is 2.7635 seconds: the factor allows for a slow run, and the added 2 seconds keep the
  // bound of a very short move from shrinking to almost nothing.
  EXPECT_DOUBLE_EQ(k450::DefaultStepTimeout({100, 10, 1000}, 500), 0.509 * 1.5 + 2);
}

}  // namespace
