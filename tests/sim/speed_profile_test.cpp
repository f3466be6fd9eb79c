// The run a drive profile makes: how long it takes and where the axis is meanwhile.
#include "speed_profile.h"

#include <gtest/gtest.h>

#include <ostream>

#include "case_name.h"

namespace {

using sim::SpeedProfile;
using test_support::PrintTo;

struct RunCase {
  const char* name;
  SpeedProfile profile;
  std::int64_t pulses;
  double duration;    // seconds
  double rampTime;    // seconds of speeding up
  double rampPulses;  // pulses covered meanwhile
};

class RunTest : public testing::TestWithParam<RunCase> {};

TEST_P(RunTest, TakesItsTimeAndCoversItsPulsesOnTheWay) {
  const RunCase& c = GetParam();
  const sim::Run run(c.profile, c.pulses);
  const auto all = static_cast<double>(c.pulses);
  EXPECT_NEAR(run.Duration(), c.duration, 1e-9);
  EXPECT_EQ(run.CoveredAt(-1), 0);
  EXPECT_EQ(run.CoveredAt(0), 0);
  EXPECT_EQ(run.CoveredAt(c.duration), all);
  EXPECT_EQ(run.CoveredAt(c.duration + 5), all);
  EXPECT_NEAR(run.CoveredAt(c.rampTime), c.rampPulses, 1e-6);
  EXPECT_NEAR(run.CoveredAt(c.duration - c.rampTime), all - c.rampPulses, 1e-6);
  // Slowing down mirrors speeding up.
  EXPECT_NEAR(run.CoveredAt(c.rampTime / 3), all - run.CoveredAt(c.duration - c.rampTime / 3),
              1e-6);
  // Forward and back: the time to cover what was covered at a moment is that moment, and
  // the axis never goes back.
  double last = 0;
  for (int i = 1; i < 100; ++i) {
    const double t = c.duration * i / 100;
    const double covered = run.CoveredAt(t);
    EXPECT_GE(covered, last) << t;
    EXPECT_NEAR(run.TimeToCover(covered), t, 1e-6) << t;
    last = covered;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, RunTest,
    testing::Values(
        // 100 to 1000 pps in 10 ms: 5.5 pulses each way, 89 at 1000 pps.
        RunCase{"PanelDefaultsStep100", {100, 10, 1000}, 100, 0.02 + 0.089, 0.01, 5.5},
        // 1000 pulses at 5000 pps after a 100 ms ramp from 1000: 300 each way.
        RunCase{"LongRamp", {1000, 100, 5000}, 1000, 0.2 + 0.08, 0.1, 300},
        // Too short to reach F: 2 * 5.5 > 10, so up for 5 pulses and down for 5.
        // From 100 pps at 90000 pps/s: 5 = 100 t + 45000 t^2, t = (-100 + sqrt(10000 + 900000)) /
        // 90000.
        RunCase{"NeverReachesDriving",
                {100, 10, 1000},
                10,
                2 * (-100 + 953.93920141694561) / 90000,
                (-100 + 953.93920141694561) / 90000,
                5},
        RunCase{"DrivingNotAboveInitial", {5000, 10, 100}, 50, 0.5, 0, 0},
        RunCase{"OneSpeed", {300, 10, 300}, 600, 2, 0, 0},
        RunCase{"NoPulses", {100, 10, 1000}, 0, 0, 0, 0},
        RunCase{"Jog", {100, 10, 1000}, 99999999, 0.02 + (99999999 - 11) / 1000.0, 0.01, 5.5}),
    test_support::CaseName());

}  // namespace
