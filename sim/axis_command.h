// What one clause of an axis line asks of its axis, its value read and checked.
#ifndef SIM_AXIS_COMMAND_H
#define SIM_AXIS_COMMAND_H

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "command_line.h"

namespace sim {

enum class Register { kSb1, kSb2, kSb3, kPosition };

struct QueryRegister {  // "SB1?", "SB2?", "SB3?", "Position?"
  Register what;
  bool operator==(const QueryRegister&) const = default;
};
struct PresetPosition {  // "Position " + count, plain decimal
  std::int32_t count;
  bool operator==(const PresetPosition&) const = default;
};

using AxisCommand = std::variant<QueryRegister, PresetPosition>;

// The command of `clause`; nullopt with `why` set for a keyword the controller does not
// know or a value it does not take.
std::optional<AxisCommand> DecodeClause(const Clause& clause, std::string& why);

}  // namespace sim

#endif
