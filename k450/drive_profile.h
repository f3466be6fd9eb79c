// An axis's drive profile: the values of the panel's three speed fields, checked as the
// panel checks them, and the texts that go into the move lines.
#ifndef K450_DRIVE_PROFILE_H
#define K450_DRIVE_PROFILE_H

#include <cstdint>
#include <string>

#include "axis_commands.h"

namespace k450 {

struct DriveProfile {
  std::int32_t initial = 100;  // L, pulses per second: the panel's start text
  std::int32_t rate = 10;      // R, milliseconds from L to F
  std::int32_t speed = 1000;   // F, pulses per second
};

// Whether the panel's checks pass the three values, written in plain decimal: initial and
// rate 1 to 9999, speed 1 to 999999. When not, `detail` names the first value refused.
bool PassesPanelChecks(const DriveProfile& profile, std::string& detail);

// The three values in plain decimal, as the move lines carry them.
axis_commands::DriveTexts DriveTextsOf(const DriveProfile& profile);

}  // namespace k450

#endif
