// The simulator's reading of a command line: ParseCommandLine, then DecodeClauses, and
// the number reading of its values (ReadTypedNumber).
//
// Properties:
// - a line is read exactly when it is one of "*IDN?", "Stop 0", "MotionAll?", or matches
//   a regular expression of the axis line ("Axis", 1 to 6, then clauses ":" + keyword of
//   letters and digits, a query ending in "?" with no value, any other with an optional
//   blank and a value without a colon); a line not read says why;
// - what is read prints back to the very same text;
// - each clause decodes exactly as the keyword table of the simulator's controller says,
//   its numbers read as the panel reads a typed number (IsOneNumber, ParseNumber) and
//   its whole counts by strtoll; so a value that the panel's check lets through in a
//   field's bounds reaches the axis with the value the panel saw;
// - ReadTypedNumber, on the line and on every value, gives a value only for a text the
//   panel calls one number, and then ParseNumber's value (one too small for a double is 0
//   with its sign, as the panel reads it); and it gives one for every such text whose value
//   is not too large for a double.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "axis_command.h"
#include "command_line.h"
#include "command_line_reference.h"
#include "number_reading.h"
#include "overloaded.h"
#include "property.h"

namespace {

// Longer lines are left to the other properties: the regular expression engine recurses
// once per character.
constexpr std::size_t kReferenceLength = 1000;

std::string Printed(const sim::CommandLine& line) {
  return std::visit(sim::Overloaded{
                        [](const sim::IdentityQuery&) { return std::string("*IDN?"); },
                        [](const sim::StopAll&) { return std::string("Stop 0"); },
                        [](const sim::MotionQuery&) { return std::string("MotionAll?"); },
                        [](const sim::AxisLine& axisLine) {
                          std::string text = "Axis" + std::to_string(axisLine.axis);
                          for (const sim::Clause& clause : axisLine.clauses) {
                            text += ":" + clause.keyword;
                            if (clause.value) text += " " + *clause.value;
                          }
                          return text;
                        },
                    },
                    line);
}

// A number as the panel reads a typed one: nothing unless IsOneNumber.
std::optional<double> PanelNumber(const std::string& text) {
  if (!number_reading::IsOneNumber(text)) return std::nullopt;
  return number_reading::ParseNumber(text);
}

std::optional<sim::AxisCommand> ExpectedCommand(const sim::Clause& clause) {
  using sim::Register;
  const std::string& keyword = clause.keyword;
  if (keyword == "SB1?") return sim::QueryRegister{Register::kSb1};
  if (keyword == "SB2?") return sim::QueryRegister{Register::kSb2};
  if (keyword == "SB3?") return sim::QueryRegister{Register::kSb3};
  if (keyword == "Position?") return sim::QueryRegister{Register::kPosition};
  if (!clause.value) return std::nullopt;
  const std::string& value = *clause.value;
  const std::optional<double> number = PanelNumber(value);
  const auto within = [&](double low, double high) {
    return number && *number >= low && *number <= high;
  };
  if (keyword == "Unit" && value == "0") return sim::SetUnit{};
  if (keyword == "Selsp" && value == "0") return sim::SelectSpeedTable{};
  if (keyword == "LSpeed0" && within(1, 9999)) return sim::SetInitialSpeed{*number};
  if (keyword == "Rate0" && within(1, 9999)) return sim::SetRate{*number};
  if (keyword == "FSpeed0" && within(1, 999999)) return sim::SetDrivingSpeed{*number};
  if (keyword == "Pulse" && within(0, 99999999) && std::trunc(*number) == *number) {
    return sim::SetPulses{static_cast<std::int64_t>(*number)};
  }
  if (keyword == "GO" || keyword == "Go") {
    if (value == "CW") return sim::StartMove{sim::Move::kCw};
    if (value == "CCW") return sim::StartMove{sim::Move::kCcw};
    if (value == "ORG") return sim::StartMove{sim::Move::kOrigin};
  }
  const std::optional<long long> count = fuzz::PlainDecimalByStrtoll(value);
  if (keyword == "Memsw0" && count && *count >= 1 && *count <= 12) {
    return sim::SetOriginMethod{static_cast<int>(*count)};
  }
  if (keyword == "Position" && count && *count >= INT32_MIN && *count <= INT32_MAX) {
    return sim::PresetPosition{static_cast<std::int32_t>(*count)};
  }
  return std::nullopt;
}

void CheckTypedNumber(const std::string& text) {
  const std::optional<double> read = sim::ReadTypedNumber(text);
  const std::optional<double> panel = PanelNumber(text);
  if (read) {
    if (!panel || *panel != *read || std::signbit(*panel) != std::signbit(*read)) {
      fuzz::Broken("ReadTypedNumber(" + fuzz::Shown(text) + ") = " + std::to_string(*read) +
                   (panel ? ", the panel reads " + std::to_string(*panel)
                          : ", which the panel does not read as one number"));
    }
  } else if (panel && std::fabs(*panel) <= 1e300) {
    fuzz::Broken("ReadTypedNumber(" + fuzz::Shown(text) + ") reads nothing, the panel reads " +
                 std::to_string(*panel));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const sim::ParsedLine parsed = sim::ParseCommandLine(text);
  CheckTypedNumber(text);

  if (parsed.line.has_value() == !parsed.refusal.empty()) {
    fuzz::Broken("a line read with a refusal, or refused without one: " + fuzz::Shown(text));
  }
  if (size <= kReferenceLength && parsed.line.has_value() != fuzz::IsCommandLine(text)) {
    fuzz::Broken(fuzz::Shown(text) + (parsed.line ? " is read" : " is refused: " + parsed.refusal));
  }
  if (!parsed.line) return 0;
  if (Printed(*parsed.line) != text) {
    fuzz::Broken(fuzz::Shown(text) + " is read as " + fuzz::Shown(Printed(*parsed.line)));
  }

  const auto* axisLine = std::get_if<sim::AxisLine>(&*parsed.line);
  if (axisLine == nullptr) return 0;
  bool allDecode = true;
  for (const sim::Clause& clause : axisLine->clauses) {
    if (clause.value) CheckTypedNumber(*clause.value);
    std::string why;
    const std::optional<sim::AxisCommand> command = sim::DecodeClause(clause, why);
    const std::optional<sim::AxisCommand> expected = ExpectedCommand(clause);
    const std::string shown =
        fuzz::Shown(":" + clause.keyword + (clause.value ? " " + *clause.value : ""));
    if (command != expected) {
      fuzz::Broken(shown + (command ? " is decoded" : " is refused: " + why) +
                   (expected ? ", the table takes it" : ", the table refuses it"));
    }
    if (!command && why.empty()) fuzz::Broken(shown + " is refused without a reason");
    allDecode = allDecode && command.has_value();
  }
  std::string why;
  const std::optional<std::vector<sim::AxisCommand>> commands = sim::DecodeClauses(*axisLine, why);
  if (commands.has_value() != allDecode ||
      (commands && commands->size() != axisLine->clauses.size())) {
    fuzz::Broken("the clauses of " + fuzz::Shown(text) + " decode other than one by one");
  }
  return 0;
}
