// The shapes of a command line: an axis address followed by one or more clauses, or one of
// the lines that carry no address.
#ifndef SIM_COMMAND_LINE_H
#define SIM_COMMAND_LINE_H

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sim {

inline constexpr int kAxisCount = 6;

// ":" + keyword, and for a clause that carries a value one blank and the value (which may
// hold further blanks, but no colon). A keyword that ends in "?" is a query and carries
// no value.
struct Clause {
  std::string keyword;
  std::optional<std::string> value;
  bool operator==(const Clause&) const = default;
};

// "Axis" + axis number (1 to 6, plain decimal) + clauses.
struct AxisLine {
  int axis = 0;
  std::vector<Clause> clauses;
  bool operator==(const AxisLine&) const = default;
};

struct IdentityQuery {  // "*IDN?"
  bool operator==(const IdentityQuery&) const = default;
};
struct StopAll {  // "Stop 0"
  bool operator==(const StopAll&) const = default;
};
struct MotionQuery {  // "MotionAll?"
  bool operator==(const MotionQuery&) const = default;
};

using CommandLine = std::variant<IdentityQuery, StopAll, MotionQuery, AxisLine>;

// A line read: its shape, or why it has none.
struct ParsedLine {
  std::optional<CommandLine> line;
  std::string refusal;
};

// Reads one line (without its carriage return). Nothing is trimmed: a blank where the
// shape has none makes the line unreadable.
ParsedLine ParseCommandLine(std::string_view text);

}  // namespace sim

#endif
