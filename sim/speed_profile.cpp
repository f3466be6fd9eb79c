/*
 * Computes a symmetric speed ramp in closed form. The constructor fixes ramp, top speed and
 * duration; CoveredAt and TimeToCover then only read them and invert each other, splitting the run
 * into speeding up, steady speed and slowing down.
 */
#include "speed_profile.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

// Seconds to cover `pulses` from `speed` speeding up by `speedUp`.
double TimeFromStandstill(double speed, double speedUp, double pulses) {
  if (speedUp == 0) return pulses / speed;
  // The positive root t of speed * t + speedUp * t * t / 2 = pulses.
  return (std::sqrt(speed * speed + 2 * speedUp * pulses) - speed) / speedUp;
}

}  // namespace

Run::Run(const SpeedProfile& profile, std::int64_t pulses)
    : pulses_(std::max<std::int64_t>(pulses, 0)),
      start_(std::min(profile.initial, profile.driving)),
      top_(profile.driving),
      speedUp_(0),
      rampTime_(0),
      rampPulses_(0),
      duration_(0) {
  const auto all = static_cast<double>(pulses_);
  if (top_ > start_) {
    speedUp_ = (top_ - start_) / (profile.rate / 1000);
    rampTime_ = profile.rate / 1000;
    rampPulses_ = (start_ + top_) / 2 * rampTime_;
    // With the default profile a ramp takes 5.5 pulses, so runs below 11 are cut: 4 pulses give
    // ramps of 2 and a top speed near 608.
    if (2 * rampPulses_ > all) {  // F is never reached
      rampPulses_ = all / 2;
      rampTime_ = TimeFromStandstill(start_, speedUp_, rampPulses_);
      top_ = start_ + speedUp_ * rampTime_;
    }
  } else {
    top_ = start_;
  }
  duration_ = 2 * rampTime_ + (all - 2 * rampPulses_) / top_;
}

double Run::CoveredAt(double seconds) const {
  if (seconds <= 0) return 0;
  if (seconds >= duration_) return static_cast<double>(pulses_);
  if (seconds < rampTime_) return start_ * seconds + speedUp_ * seconds * seconds / 2;
  // Slowing down mirrors speeding up, so the time left gives the pulses still to go.
  const double left = duration_ - seconds;
  if (left < rampTime_) {
    return static_cast<double>(pulses_) - (start_ * left + speedUp_ * left * left / 2);
  }
  return rampPulses_ + top_ * (seconds - rampTime_);
}

double Run::TimeToCover(double pulses) const {
  const auto all = static_cast<double>(pulses_);
  if (pulses <= 0) return 0;
  if (pulses >= all) return duration_;
  if (pulses < rampPulses_) return TimeFromStandstill(start_, speedUp_, pulses);
  // The same mirror: covering the remaining pulses from the start takes as long as finishing them.
  if (pulses > all - rampPulses_) {
    return duration_ - TimeFromStandstill(start_, speedUp_, all - pulses);
  }
  return rampTime_ + (pulses - rampPulses_) / top_;
}

}  // namespace sim
