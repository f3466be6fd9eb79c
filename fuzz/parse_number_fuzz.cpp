// ParseNumber and its two roundings on any text.
//
// Properties:
// - nothing crashes and nothing is undefined (the build runs ASan and UBSan);
// - the value is exactly what the C library's strtod (C locale) reads from the number at
//   the start of the text once blanks, tabs and line feeds are removed, where the number's
//   extent is found by a regular expression of its grammar and an exponent letter D or d
//   is written as e (the sign of a zero included; no number reads as +0). Checked when the
//   run of number characters at the start is short enough for the regular expression;
// - blanks, tabs and line feeds change nothing wherever they stand, and neither does a
//   comma appended at the end;
// - RoundToInt32 and RoundToInt16, of the value read and of the input's first eight bytes
//   taken as a double (NaN, infinities and subnormals included), agree with
//   std::nearbyint held to the type's limits.
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "number_reading.h"
#include "number_reference.h"
#include "property.h"
#include "rounding_reference.h"

namespace {

using number_reading::ParseNumber;

// Longer runs of number characters are left to the other properties: the regular
// expression engine recurses once per character.
constexpr std::size_t kReferenceRun = 1000;

std::string Packed(std::string_view text) {
  std::string packed;
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') packed += c;
  }
  return packed;
}

bool SameDouble(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0 || (a == b && std::signbit(a) == std::signbit(b));
}

std::string Text(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

void CheckRounding(double value) {
  const std::int32_t asInt32 = number_reading::RoundToInt32(value);
  const std::int16_t asInt16 = number_reading::RoundToInt16(value);
  if (asInt32 != fuzz::NearbyIntWithinLimits<std::int32_t>(value))
    fuzz::Broken("RoundToInt32(" + Text(value) + ") = " + std::to_string(asInt32));
  if (asInt16 != fuzz::NearbyIntWithinLimits<std::int16_t>(value))
    fuzz::Broken("RoundToInt16(" + Text(value) + ") = " + std::to_string(asInt16));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Require(std::fegetround() == FE_TONEAREST, "rounding to nearest");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const double value = ParseNumber(text);

  const std::string packed = Packed(text);
  if (!(SameDouble(ParseNumber(packed), value)))
    fuzz::Broken("blanks change the value of " + fuzz::Shown(text));
  if (!(SameDouble(ParseNumber(text + ","), value)))
    fuzz::Broken("an appended comma changes the value of " + fuzz::Shown(text));

  const std::size_t run = packed.find_first_not_of("0123456789+-.EeDd");
  const std::size_t numberRun = run == std::string::npos ? packed.size() : run;
  if (numberRun <= kReferenceRun) {
    const double expected = fuzz::LeadingNumberByStrtod(packed.substr(0, numberRun));
    if (!(SameDouble(value, expected)))
      fuzz::Broken("ParseNumber(" + fuzz::Shown(text) + ") = " + Text(value) + ", strtod reads " +
                   Text(expected));
  }

  CheckRounding(value);
  if (size >= sizeof(double)) {
    double raw = 0.0;
    std::memcpy(&raw, data, sizeof raw);
    CheckRounding(raw);
  }
  return 0;
}
