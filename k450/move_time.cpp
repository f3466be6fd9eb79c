#include "move_time.h"

#include <algorithm>
#include <cmath>

namespace k450 {

double MoveSeconds(const DriveProfile& profile, std::int64_t pulses) {
  const double all = std::fabs(static_cast<double>(pulses));
  const double driving = profile.speed;
  const double start = std::min<double>(profile.initial, driving);
  if (all == 0 || driving <= 0) return 0;
  if (driving <= start) return all / driving;
  // Speeding up from L to F takes R ms and covers the mean of the two speeds times that.
  double rampSeconds = profile.rate / 1000.0;
  double top = driving;
  double rampPulses = (start + top) / 2 * rampSeconds;
  if (2 * rampPulses > all) {
    // F is never reached: half the pulses up, half down. Covering p pulses from speed L at
    // acceleration a takes (sqrt(L^2 + 2ap) - L) / a.
    const double speedUp = (driving - start) / rampSeconds;
    rampPulses = all / 2;
    rampSeconds = (std::sqrt(start * start + 2 * speedUp * rampPulses) - start) / speedUp;
    top = start + speedUp * rampSeconds;
  }
  return 2 * rampSeconds + (all - 2 * rampPulses) / top;
}

double DefaultStepTimeout(const DriveProfile& profile, std::int64_t pulses) {
  return MoveSeconds(profile, pulses) * 1.5 + 2.0;
}

}  // namespace k450
