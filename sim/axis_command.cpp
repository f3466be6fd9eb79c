#include "axis_command.h"

#include <charconv>
#include <string_view>

namespace sim {
namespace {

// Plain decimal: an optional minus sign and digits, nothing else; within 32 bits.
std::optional<std::int32_t> ReadPlainDecimal(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<AxisCommand> DecodeClause(const Clause& clause, std::string& why) {
  const std::string& keyword = clause.keyword;
  if (keyword.back() == '?') {
    if (keyword == "SB1?") return QueryRegister{Register::kSb1};
    if (keyword == "SB2?") return QueryRegister{Register::kSb2};
    if (keyword == "SB3?") return QueryRegister{Register::kSb3};
    if (keyword == "Position?") return QueryRegister{Register::kPosition};
    why = "no query " + keyword;
    return std::nullopt;
  }
  if (keyword == "Position") {
    if (!clause.value) {
      why = "Position needs a count";
      return std::nullopt;
    }
    if (const std::optional<std::int32_t> count = ReadPlainDecimal(*clause.value)) {
      return PresetPosition{*count};
    }
    why = "Position takes a whole count in 32 bits, not \"" + *clause.value + "\"";
    return std::nullopt;
  }
  why = "no command " + keyword;
  return std::nullopt;
}

}  // namespace sim
