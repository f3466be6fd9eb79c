// The axes by name: X, Y, Z, U, V, W or 1 to 6, in either case.
#ifndef K450_CLI_AXIS_NAMES_H
#define K450_CLI_AXIS_NAMES_H

#include <optional>
#include <string_view>

namespace k450_cli {

inline constexpr int kAxisCount = 6;

// The axis number (1 to 6) that `text` names; nothing when it names none.
std::optional<int> AxisNumber(std::string_view text);
// The letter of axis `axis` (1 to 6): "X" to "W".
const char* AxisLetter(int axis);

}  // namespace k450_cli

#endif
