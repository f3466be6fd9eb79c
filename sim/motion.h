// A motion of an axis: one run after another, each in one direction, from a start time on.
// Where the axis is at any moment is worked out from the time alone, so nothing needs to
// happen while it moves.
#ifndef SIM_MOTION_H
#define SIM_MOTION_H

#include <cstdint>
#include <vector>

#include "clock.h"
#include "speed_profile.h"

namespace sim {

struct Leg {
  int direction;  // +1 CW, -1 CCW
  Run run;
  // Pulses after which the leg ends, where that is before the run's end: the axis stops
  // there at once, as on reaching a limit.
  std::int64_t stopAfter;
};

class Motion {
 public:
  Motion(TimePoint start, std::vector<Leg> legs);

  // The distance moved from the start place at `now`, in whole pulses, CW positive.
  std::int64_t MovedAt(TimePoint now) const;
  // True from `now` on the motion is over.
  bool OverAt(TimePoint now) const { return now >= end_; }
  std::int64_t MovedInAll() const;

 private:
  TimePoint start_;
  std::vector<Leg> legs_;
  std::vector<double> legEnds_;  // seconds from the start at which each leg ends
  TimePoint end_;
};

// A leg of `pulses` in `direction` with `profile`, stopped after `stopAfter` of them.
Leg MakeLeg(int direction, const SpeedProfile& profile, std::int64_t pulses,
            std::int64_t stopAfter);

}  // namespace sim

#endif
