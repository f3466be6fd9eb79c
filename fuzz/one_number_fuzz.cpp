// The numeric check of a typed number (IsOneNumber) together with ParseNumber.
//
// Properties:
// - nothing crashes and nothing is undefined;
// - IsOneNumber accepts exactly the texts that, with the blanks before and after them
//   trimmed, are not empty, hold only digits, signs, full stops and the letter E in
//   either case, and are read to their last character by the C library's strtod (C
//   locale);
// - a text it accepts is read by ParseNumber to its end: the value is strtod's, and the
//   same as that of the text with its blanks before and after it removed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "c_locale_number.h"
#include "number_reading.h"
#include "property.h"

namespace {

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool SameDouble(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bool accepted = number_reading::IsOneNumber(text);

  const std::string trimmed = Trimmed(text);
  const bool onlyNumberCharacters =
      !trimmed.empty() && trimmed.find_first_not_of("0123456789+-.Ee") == std::string::npos;
  const fuzz::CNumber read = onlyNumberCharacters ? fuzz::StrtodC(trimmed) : fuzz::CNumber{};
  const bool readWhole = onlyNumberCharacters && read.length == trimmed.size();
  if (accepted != readWhole)
    fuzz::Broken("IsOneNumber(" + fuzz::Shown(text) + ") is " + (accepted ? "true" : "false") +
                 ", strtod reads " + std::to_string(read.length) + " of " +
                 std::to_string(trimmed.size()) + " characters");
  if (!accepted) return 0;

  const double value = number_reading::ParseNumber(text);
  if (!(SameDouble(value, read.value)))
    fuzz::Broken("ParseNumber does not read the accepted " + fuzz::Shown(text) + " to its end");
  if (!(SameDouble(number_reading::ParseNumber(trimmed), value)))
    fuzz::Broken("blanks around the accepted " + fuzz::Shown(text) + " change its value");
  return 0;
}
