// What one clause of an axis line asks of its axis, its value read and checked.
//
// The keywords, spelt as here (the start keyword as "GO" or "Go"):
//   Unit 0          count in pulses (the only unit)
//   Selsp 0         drive with speed table 0 (the only table)
//   LSpeed0 L       initial speed, pulses per second, 1 to 9999
//   Rate0 R         acceleration time from L to F in milliseconds, 1 to 9999
//   FSpeed0 F       driving speed, pulses per second, 1 to 999999
//   Pulse n         pulses of the next move, a whole number 0 to 99999999
//   GO CW, GO CCW   start a move of Pulse pulses; GO ORG starts an origin return
//   Memsw0 k        origin-return method, 1 to 12
//   Position n      preset the position count, plain decimal in 32 bits
//   SB1? SB2? SB3? Position?   queries
// The values of LSpeed0, Rate0, FSpeed0 and Pulse are numbers as an operator types them:
// blanks before and after, an optional sign, digits with at most one decimal point, an
// optional exponent (E or e, optional sign, digits).
#ifndef SIM_AXIS_COMMAND_H
#define SIM_AXIS_COMMAND_H

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "command_line.h"

namespace sim {

enum class Register { kSb1, kSb2, kSb3, kPosition };
enum class Move { kCw, kCcw, kOrigin };

struct QueryRegister {
  Register what;
  bool operator==(const QueryRegister&) const = default;
};
struct SetUnit {  // only unit 0
  bool operator==(const SetUnit&) const = default;
};
struct SelectSpeedTable {  // only table 0
  bool operator==(const SelectSpeedTable&) const = default;
};
struct SetInitialSpeed {
  double pulsesPerSecond;
  bool operator==(const SetInitialSpeed&) const = default;
};
struct SetRate {
  double milliseconds;
  bool operator==(const SetRate&) const = default;
};
struct SetDrivingSpeed {
  double pulsesPerSecond;
  bool operator==(const SetDrivingSpeed&) const = default;
};
struct SetPulses {
  std::int64_t pulses;
  bool operator==(const SetPulses&) const = default;
};
struct StartMove {
  Move move;
  bool operator==(const StartMove&) const = default;
};
struct SetOriginMethod {
  int method;
  bool operator==(const SetOriginMethod&) const = default;
};
struct PresetPosition {
  std::int32_t count;
  bool operator==(const PresetPosition&) const = default;
};

using AxisCommand =
    std::variant<QueryRegister, SetUnit, SelectSpeedTable, SetInitialSpeed, SetRate,
                 SetDrivingSpeed, SetPulses, StartMove, SetOriginMethod, PresetPosition>;

// The command of `clause`; nullopt with `why` set for a keyword the controller does not
// know or a value it does not take.
std::optional<AxisCommand> DecodeClause(const Clause& clause, std::string& why);

// The commands of every clause of `line`, in their order; nullopt with `why` set when one of
// them cannot be read.
std::optional<std::vector<AxisCommand>> DecodeClauses(const AxisLine& line, std::string& why);

// The value of a number as an operator types it (see above); nullopt when the text is not
// one.
std::optional<double> ReadTypedNumber(std::string_view text);

}  // namespace sim

#endif
