// The drive profile of a move and the run it makes: from standstill the axis starts at the
// initial speed L, speeds up evenly to the driving speed F within the acceleration time R,
// runs at F, and slows down evenly to L just as it reaches the last pulse. A run too short
// to reach F speeds up for half its pulses and slows down for the other half. Where F is
// not above L, the run goes at F throughout.
#ifndef SIM_SPEED_PROFILE_H
#define SIM_SPEED_PROFILE_H

#include <cstdint>

namespace sim {

struct SpeedProfile {
  double initial = 100;   // L: pulses per second at the start and the end of a run
  double rate = 10;       // R: milliseconds to speed up from L to F, and to slow down again
  double driving = 1000;  // F: pulses per second in between
  bool operator==(const SpeedProfile&) const = default;
};

class Run {
 public:
  // A run of `pulses` pulses (at least 0) with `profile`, whose speeds are above 0.
  Run(const SpeedProfile& profile, std::int64_t pulses);

  std::int64_t Pulses() const { return pulses_; }
  // Seconds from the start to the last pulse.
  double Duration() const { return duration_; }
  // Pulses covered `seconds` after the start: 0 before it, all of them from its end on.
  double CoveredAt(double seconds) const;
  // Seconds from the start until `pulses` (0 to Pulses()) are covered.
  double TimeToCover(double pulses) const;

 private:
  std::int64_t pulses_;
  double start_;       // speed at the start and the end, pulses per second
  double top_;         // highest speed reached
  double speedUp_;     // pulses per second per second, 0 for a run at one speed
  double rampTime_;    // seconds of speeding up, and of slowing down
  double rampPulses_;  // pulses covered while speeding up
  double duration_;
};

}  // namespace sim

#endif
