/*
 * Checks a drive profile field by field and writes it as decimal text. Both work on std::to_string
 * of the same integers, so the text that was checked is the text a move line carries.
 */
#include "drive_profile.h"

#include "number_reading.h"

namespace k450 {
namespace {

struct Check {
  const char* name;
  std::int32_t value;
  std::int32_t low;
  std::int32_t high;
};

}  // namespace

bool PassesPanelChecks(const DriveProfile& profile, std::string& detail) {
  // The order decides which value `detail` names: with initial 0 and rate 0 it reads "the initial
  // speed 0 is outside 1 to 9999".
  const Check checks[] = {{"initial speed", profile.initial, 1, 9999},
                          {"acceleration rate", profile.rate, 1, 9999},
                          {"driving speed", profile.speed, 1, 999999}};
  for (const Check& check : checks) {
    if (!number_reading::PassesNumberCheck(std::to_string(check.value), check.low, check.high)) {
      detail = std::string("the ") + check.name + " " + std::to_string(check.value) +
               " is outside " + std::to_string(check.low) + " to " + std::to_string(check.high);
      return false;
    }
  }
  return true;
}

axis_commands::DriveTexts DriveTextsOf(const DriveProfile& profile) {
  return {std::to_string(profile.initial), std::to_string(profile.rate),
          std::to_string(profile.speed)};
}

}  // namespace k450
