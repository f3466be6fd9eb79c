/*
 * Turns the keyword and text value of each clause into a typed AxisCommand. DecodeClauses passes
 * the clauses of a line one by one to DecodeClause, which sends a keyword ending in "?" to the
 * queries and any other, with its value, to the settings. Numbers as an operator types them go
 * through ReadTypedNumber and a range check, while Memsw0 and Position take plain decimals only. A
 * refusal travels back as nullopt with its reason in `why`; nothing here touches an axis.
 */
#include "axis_command.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "decimal.h"

namespace sim {
namespace {

// Sets the reason and yields nullopt in one expression, so a decoder can refuse with a single
// return.
std::optional<AxisCommand> Refuse(std::string& why, std::string text) {
  why = std::move(text);
  return std::nullopt;
}

std::optional<double> ReadNumberWithin(const std::string& value, double low, double high) {
  const std::optional<double> number = ReadTypedNumber(value);
  // Both ends are included. Text that is no number and a number out of range give the same
  // nullopt, so the caller's one message has to cover both.
  if (!number || !(*number >= low && *number <= high)) return std::nullopt;
  return number;
}

std::string Range(const std::string& keyword, const char* what) {
  return keyword + " takes " + what;
}

std::optional<AxisCommand> DecodeQuery(const std::string& keyword, std::string& why) {
  if (keyword == "SB1?") return QueryRegister{Register::kSb1};
  if (keyword == "SB2?") return QueryRegister{Register::kSb2};
  if (keyword == "SB3?") return QueryRegister{Register::kSb3};
  if (keyword == "Position?") return QueryRegister{Register::kPosition};
  return Refuse(why, "no query " + keyword);
}

std::optional<AxisCommand> DecodeSetting(const std::string& keyword, const std::string& value,
                                         std::string& why) {
  if (keyword == "Unit") {
    if (value == "0") return SetUnit{};
    return Refuse(why, Range(keyword, "only 0 (pulses)"));
  }
  if (keyword == "Selsp") {
    if (value == "0") return SelectSpeedTable{};
    return Refuse(why, Range(keyword, "only 0 (the speed table LSpeed0, Rate0, FSpeed0)"));
  }
  if (keyword == "LSpeed0") {
    if (const auto pps = ReadNumberWithin(value, 1, 9999)) return SetInitialSpeed{*pps};
    return Refuse(why, Range(keyword, "1 to 9999 pulses per second"));
  }
  if (keyword == "Rate0") {
    if (const auto ms = ReadNumberWithin(value, 1, 9999)) return SetRate{*ms};
    return Refuse(why, Range(keyword, "1 to 9999 milliseconds"));
  }
  if (keyword == "FSpeed0") {
    if (const auto pps = ReadNumberWithin(value, 1, 999999)) return SetDrivingSpeed{*pps};
    return Refuse(why, Range(keyword, "1 to 999999 pulses per second"));
  }
  if (keyword == "Pulse") {
    const auto pulses = ReadNumberWithin(value, 0, 99999999);
    // Whole by value, not by spelling: "1.5e1" is 15 and passes, while "2.5" has the floor 2 and
    // is refused. The range was checked first, so the cast cannot overflow.
    if (pulses && std::floor(*pulses) == *pulses) {
      return SetPulses{static_cast<std::int64_t>(*pulses)};
    }
    return Refuse(why, Range(keyword, "a whole number of pulses from 0 to 99999999"));
  }
  if (keyword == "GO" || keyword == "Go") {
    if (value == "CW") return StartMove{Move::kCw};
    if (value == "CCW") return StartMove{Move::kCcw};
    if (value == "ORG") return StartMove{Move::kOrigin};
    return Refuse(why, Range(keyword, "CW, CCW or ORG"));
  }
  if (keyword == "Memsw0") {
    // ReadDecimal takes no blank, plus sign, point or exponent, so "3" is read but "+3" and "3.0"
    // are refused, unlike the speeds above.
    const auto method = ReadDecimal<int>(value);
    if (method && *method >= 1 && *method <= 12) return SetOriginMethod{*method};
    return Refuse(why, Range(keyword, "an origin-return method from 1 to 12"));
  }
  if (keyword == "Position") {
    // Reading straight into 32 bits makes the type the range check: 2147483648 does not fit and is
    // refused.
    if (const auto count = ReadDecimal<std::int32_t>(value)) return PresetPosition{*count};
    return Refuse(why, Range(keyword, "a whole count in 32 bits, in plain decimal"));
  }
  return Refuse(why, "no command " + keyword);
}

}  // namespace

std::optional<double> ReadTypedNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // The grammar is checked here; from_chars alone would also take "inf", "nan" and hex.
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      digits = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // Refuses empty text, a lone sign and a lone point; "5." and ".5" pass.
  if (!digits) return std::nullopt;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t first = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == first) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);  // from_chars takes a minus sign, not a plus
  // A number too large for a double lies beyond every range that a keyword takes; one too
  // small is 0, as the panel's check saw it.
  return ReadDouble(text, std::chars_format::general);
}

std::optional<AxisCommand> DecodeClause(const Clause& clause, std::string& why) {
  // back() needs a keyword that is not empty; ReadClause lets no empty one through.
  if (clause.keyword.back() == '?') return DecodeQuery(clause.keyword, why);
  if (!clause.value) return Refuse(why, clause.keyword + " needs a value");
  return DecodeSetting(clause.keyword, *clause.value, why);
}

std::optional<std::vector<AxisCommand>> DecodeClauses(const AxisLine& line, std::string& why) {
  std::vector<AxisCommand> commands;
  for (const Clause& clause : line.clauses) {
    std::optional<AxisCommand> command = DecodeClause(clause, why);
    // One bad clause drops the commands already read, so the caller gets the whole line or
    // nothing.
    if (!command) return std::nullopt;
    commands.push_back(*command);
  }
  return commands;
}

}  // namespace sim
