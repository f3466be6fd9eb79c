/*
 * Maps an axis's letter or digit to its number and back through one table, where axis n stands at
 * index n - 1.
 */
#include "axis_names.h"

namespace k450_cli {
namespace {

constexpr const char* kLetters[kAxisCount] = {"X", "Y", "Z", "U", "V", "W"};

}  // namespace

std::optional<int> AxisNumber(std::string_view text) {
  if (text.size() != 1) return std::nullopt;
  const char c = text[0];
  if (c >= '1' && c <= '6') return c - '0';
  for (int axis = 1; axis <= kAxisCount; ++axis) {
    const char letter = kLetters[axis - 1][0];
    // Lower case is derived from the table's letter: 'X' - 'A' + 'a' is 'x'.
    if (c == letter || c == letter - 'A' + 'a') return axis;
  }
  return std::nullopt;
}

const char* AxisLetter(int axis) {
  return axis >= 1 && axis <= kAxisCount ? kLetters[axis - 1] : "?";
}

}  // namespace k450_cli
