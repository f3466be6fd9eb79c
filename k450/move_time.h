// How long a step move takes, from its drive profile: from standstill the axis starts at the
// initial speed L, speeds up evenly to the driving speed F within R milliseconds, runs at F,
// and slows down evenly to L over the same time as it reaches its last pulse; a move too
// short to reach F speeds up for half its pulses and slows down for the other half; with F
// not above L it runs at F throughout.
#ifndef K450_MOVE_TIME_H
#define K450_MOVE_TIME_H

#include <cstdint>

#include "drive_profile.h"

namespace k450 {

// Seconds from the start of a move of `pulses` (its magnitude) to its last pulse.
double MoveSeconds(const DriveProfile& profile, std::int64_t pulses);

// The default bound of a waited step move: its time, times 1.5, plus 2 seconds.
double DefaultStepTimeout(const DriveProfile& profile, std::int64_t pulses);

}  // namespace k450

#endif
