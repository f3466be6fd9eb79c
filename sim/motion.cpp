/*
 * Turns a list of legs into a distance that can be worked out for a given time. The constructor
 * sums the leg durations into legEnds_; MovedAt compares the elapsed seconds with those ends,
 * counting finished legs in full and the current one by its speed curve. LegDuration and LegPulses
 * apply the same cut, so times and distances agree.
 */
#include "motion.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

double LegDuration(const Leg& leg) {
  return leg.stopAfter < leg.run.Pulses() ? leg.run.TimeToCover(static_cast<double>(leg.stopAfter))
                                          : leg.run.Duration();
}

std::int64_t LegPulses(const Leg& leg) { return std::min(leg.stopAfter, leg.run.Pulses()); }

}  // namespace

Leg MakeLeg(int direction, const SpeedProfile& profile, std::int64_t pulses,
            std::int64_t stopAfter) {
  // A negative stopAfter becomes 0, so such a leg adds nothing instead of counting backwards.
  return Leg{direction, Run(profile, pulses), std::max<std::int64_t>(stopAfter, 0)};
}

Motion::Motion(TimePoint start, std::vector<Leg> legs) : start_(start), legs_(std::move(legs)) {
  double total = 0;
  for (const Leg& leg : legs_) {
    total += LegDuration(leg);
    legEnds_.push_back(total);
  }
  // The longest motion (the widest travel crossed twice at one pulse a second) takes about
  // 6.4e9 seconds; the cap keeps anything longer within the clock's count of nanoseconds
  // (about 9.2e9 seconds).
  constexpr double kLongest = 9e9;
  end_ = start_ + std::chrono::round<TimePoint::duration>(
                      std::chrono::duration<double>(std::min(total, kLongest)));
}

std::int64_t Motion::MovedAt(TimePoint now) const {
  if (OverAt(now)) return MovedInAll();
  const double seconds = std::chrono::duration<double>(now - start_).count();
  std::int64_t moved = 0;
  double legStart = 0;
  for (std::size_t i = 0; i < legs_.size(); ++i) {
    const Leg& leg = legs_[i];
    if (seconds >= legEnds_[i]) {
      moved += leg.direction * LegPulses(leg);
      legStart = legEnds_[i];
      continue;
    }
    // Only whole pulses count. After a finished leg of +100, 40.7 pulses covered in a leg of
    // direction -1 give 100 - 40 = 60.
    const double covered = std::floor(leg.run.CoveredAt(seconds - legStart));
    moved += leg.direction * std::min(static_cast<std::int64_t>(covered), LegPulses(leg));
    break;
  }
  return moved;
}

std::int64_t Motion::MovedInAll() const {
  std::int64_t moved = 0;
  for (const Leg& leg : legs_) moved += leg.direction * LegPulses(leg);
  return moved;
}

}  // namespace sim
