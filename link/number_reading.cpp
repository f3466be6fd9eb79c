// How the panel reads numbers.
//
// The text is never handed to a locale-dependent conversion: the number is first
// rewritten in one fixed form (sign, significant digits with the point after the first,
// "e", the exponent of the first digit) and only that form is converted, with
// std::from_chars, so the full stop is the decimal point whatever the regional settings.
// The exponent is worked out here, in 64 bits, whatever the number of digits; a number
// far out of the range of a double never reaches the conversion.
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

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Every double lies within 10^-324 and 10^309; a number whose first significant digit
// stands further out than this is ±infinity or ±0 without being converted.
constexpr std::int64_t kFarBeyondRange = 400;

// Exponents are read up to 2^62 and held there: beyond every digit count a text can have,
// so an exponent that large is never brought back into range by the digits.
constexpr std::int64_t kExponentLimit = std::int64_t{1} << 62;

std::int64_t AppendSaturated(std::int64_t value, int digit) {
  if (value > (kExponentLimit - digit) / 10) return kExponentLimit;
  return value * 10 + digit;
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

  std::size_t i = 0;
  bool negative = false;
  if (i < packed.size() && IsSign(packed[i])) negative = packed[i++] == '-';

  // The digits from the first nonzero one on, where that one stands, and how many digits
  // stand before the point. Every count is below the length of the text.
  std::string significant;
  std::size_t digits = 0;
  std::size_t integerDigits = 0;
  std::size_t leadingDigit = 0;  // place of the first nonzero digit among all digits
  bool seenPoint = false;
  for (; i < packed.size(); ++i) {
    const char c = packed[i];
    if (IsDigit(c)) {
      if (significant.empty()) leadingDigit = digits;
      if (!significant.empty() || c != '0') significant += c;
      ++digits;
      if (!seenPoint) integerDigits = digits;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
  }
  if (digits == 0) return 0.0;

  // An exponent letter counts only when digits follow it (after an optional sign).
  std::int64_t exponent = 0;
  if (i < packed.size()) {
    const char letter = packed[i];
    if (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd') {
      std::size_t j = i + 1;
      const bool negativeExponent = j < packed.size() && packed[j] == '-';
      if (j < packed.size() && IsSign(packed[j])) ++j;
      for (; j < packed.size() && IsDigit(packed[j]); ++j) {
        exponent = AppendSaturated(exponent, packed[j] - '0');
      }
      if (negativeExponent) exponent = -exponent;
    }
  }

  const double zero = negative ? -0.0 : 0.0;
  if (significant.empty()) return zero;
  const double infinity = negative ? -kInfinity : kInfinity;

  // The decimal exponent of the first nonzero digit. Both terms lie within +-2^62 (the
  // digit counts because no text in memory comes near 2^62 characters), so the sum is
  // exact in 64 bits.
  const std::int64_t leadingExponent = static_cast<std::int64_t>(integerDigits) - 1 -
                                       static_cast<std::int64_t>(leadingDigit) + exponent;
  if (leadingExponent > kFarBeyondRange) return infinity;
  if (leadingExponent < -kFarBeyondRange) return zero;

  // One fixed form: sign, first digit, point, the other digits, exponent. Trailing zeros
  // do not change the value.
  significant.erase(significant.find_last_not_of('0') + 1);
  std::string canonical;
  canonical.reserve(significant.size() + 8);
  if (negative) canonical += '-';
  canonical += significant.front();
  if (significant.size() > 1) {
    canonical += '.';
    canonical.append(significant, 1);
  }
  canonical += 'e';
  canonical += std::to_string(leadingExponent);

  double value = 0.0;
  const char* const first = canonical.data();
  const char* const last = first + canonical.size();
  const auto [end, error] = std::from_chars(first, last, value);
  // Out of range: beyond the largest double or below the smallest, told apart by the
  // exponent, which lies hundreds of places away from 0 either way.
  if (error == std::errc::result_out_of_range) return leadingExponent > 0 ? infinity : zero;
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

bool PassesNumberCheck(std::string_view text, std::int32_t low, std::int32_t high) {
  // All four are worked out every time; a value beyond the 32-bit range is simply out of
  // bounds.
  const double value = ParseNumber(text);
  const bool atLeastLow = value >= static_cast<double>(low);
  const bool atMostHigh = value <= static_cast<double>(high);
  const bool noFullStop = text.find('.') == std::string_view::npos;
  const bool numeric = IsOneNumber(text);
  return atLeastLow && atMostHigh && noFullStop && numeric;
}

}  // namespace number_reading
