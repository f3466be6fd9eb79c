// How the panel reads numbers.
//
// The text is never handed to a locale-dependent conversion: the number is first
// rewritten in one fixed form (sign, digits, ".", "e", exponent digits) and only that
// form is converted, with std::from_chars, so the full stop is the decimal point
// whatever the regional settings.
#include "number_reading.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace number_reading {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSign(char c) { return c == '+' || c == '-'; }

// A value too large or too small for a double: ±infinity beyond the largest double, ±0
// below the smallest. Which of the two is told by the decimal exponent of the first
// significant digit: a range failure lies hundreds of places away from 1 either way.
double OutOfRange(const std::string& canonical) {
  const bool negative = canonical.front() == '-';
  const bool hasPoint = canonical.find('.') != std::string::npos;
  std::size_t i = negative ? 1 : 0;
  long integerDigits = 0;  // digits before the point
  long leadingDigit = -1;  // place of the first nonzero digit, counted from the first digit
  long digits = 0;
  for (; i < canonical.size() && canonical[i] != 'e'; ++i) {
    if (canonical[i] == '.') {
      integerDigits = digits;
      continue;
    }
    if (leadingDigit < 0 && canonical[i] != '0') leadingDigit = digits;
    ++digits;
    if (!hasPoint) integerDigits = digits;
  }
  long exponent = 0;  // saturated far beyond any double's range
  if (i < canonical.size()) {
    ++i;
    const bool negativeExponent = canonical[i] == '-';
    if (IsSign(canonical[i])) ++i;
    for (; i < canonical.size(); ++i) {
      if (exponent < 100000) exponent = exponent * 10 + (canonical[i] - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }
  const long magnitude = integerDigits - 1 - leadingDigit + exponent;
  const double value =
      leadingDigit >= 0 && magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -value : value;
}

// Halfway cases go to the even neighbour. Exact for every double: below 2^52 the
// fraction value - floor(value) is computed without error, and from 2^52 on every
// double is already a whole number.
double RoundHalfEven(double value) {
  const double lower = std::floor(value);
  const double fraction = value - lower;
  if (fraction > 0.5) return lower + 1.0;
  if (fraction < 0.5) return lower;
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

// A value that no integer of the type holds gives the nearest limit (±infinity
// included); NaN, which is no value at all, gives 0. Nothing here is undefined.
template <typename Integer>
Integer RoundTo(double value) {
  if (std::isnan(value)) return 0;
  constexpr auto kLowest = std::numeric_limits<Integer>::min();
  constexpr auto kHighest = std::numeric_limits<Integer>::max();
  const double rounded = RoundHalfEven(value);
  if (rounded <= static_cast<double>(kLowest)) return kLowest;
  if (rounded >= static_cast<double>(kHighest)) return kHighest;
  return static_cast<Integer>(rounded);
}

}  // namespace

double ParseNumber(std::string_view text) {
  std::string packed;
  packed.reserve(text.size());
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') packed += c;
  }

  // from_chars takes no plus sign; a minus sign stays.
  std::string canonical;
  std::size_t i = 0;
  if (i < packed.size() && IsSign(packed[i])) {
    if (packed[i] == '-') canonical += '-';
    ++i;
  }
  bool seenPoint = false;
  bool seenDigit = false;
  for (; i < packed.size(); ++i) {
    const char c = packed[i];
    if (IsDigit(c)) {
      seenDigit = true;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
    canonical += c;
  }
  if (!seenDigit) return 0.0;

  // An exponent letter counts only when digits follow it (after an optional sign).
  if (i < packed.size()) {
    const char letter = packed[i];
    if (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd') {
      std::size_t j = i + 1;
      std::string exponent = "e";
      if (j < packed.size() && IsSign(packed[j])) exponent += packed[j++];
      const std::size_t firstDigit = j;
      while (j < packed.size() && IsDigit(packed[j])) exponent += packed[j++];
      if (j > firstDigit) canonical += exponent;
    }
  }

  double value = 0.0;
  const char* const first = canonical.data();
  const char* const last = first + canonical.size();
  const auto [end, error] = std::from_chars(first, last, value);
  if (error == std::errc::result_out_of_range) return OutOfRange(canonical);
  // The canonical form is always one whole number; anything else is a fault here.
  if (error != std::errc() || end != last) return 0.0;
  return value;
}

std::int32_t RoundToInt32(double value) { return RoundTo<std::int32_t>(value); }

std::int16_t RoundToInt16(double value) { return RoundTo<std::int16_t>(value); }

// A decimal point may stand before, among or after the digits ("5.", ".5" and "1.5"
// are numbers), as long as there is at least one digit: "." alone is not. So a text
// that passes is one that ParseNumber reads to its last character. Blanks are spaces; a
// tab or line feed is any other character.
bool IsOneNumber(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == ' ') --last;
  const std::string_view number = text.substr(first, last - first);

  std::size_t i = 0;
  if (i < number.size() && IsSign(number[i])) ++i;
  bool seenPoint = false;
  bool seenDigit = false;
  for (; i < number.size(); ++i) {
    if (IsDigit(number[i])) {
      seenDigit = true;
    } else if (number[i] == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
  }
  if (!seenDigit) return false;
  if (i < number.size() && (number[i] == 'E' || number[i] == 'e')) {
    ++i;
    if (i < number.size() && IsSign(number[i])) ++i;
    const std::size_t firstDigit = i;
    while (i < number.size() && IsDigit(number[i])) ++i;
    if (i == firstDigit) return false;
  }
  return i == number.size();
}

}  // namespace number_reading
