// Decimal numbers as the simulator reads them in its options and command lines.
#ifndef SIM_DECIMAL_H
#define SIM_DECIMAL_H

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

namespace sim {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The whole of `text` as a plain decimal: digits, after a minus sign for a signed type;
// no plus sign, blank, point or exponent. Nothing when it is not one or does not fit.
template <typename Integer>
std::optional<Integer> ReadDecimal(std::string_view text) {
  Integer value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

namespace detail {

// The power of ten of the first nonzero digit of a decimal number that std::from_chars has
// read whole ("-0.05e3" gives 1; no nonzero digit gives 0). Only its sign is of use. The
// exponent is cut at 2^62, beyond the length of any text in memory, so the sum with the
// place of the digit stays exact in 64 bits.
constexpr std::int64_t LeadingPowerOfTen(std::string_view text) {
  constexpr std::int64_t kFar = std::int64_t{1} << 62;
  std::size_t i = !text.empty() && text.front() == '-' ? 1 : 0;
  std::int64_t before = 0;      // digits before the point
  std::int64_t firstAt = -1;    // which of them is the first nonzero digit
  std::int64_t zerosAfter = 0;  // zeros after the point before the first nonzero digit
  bool found = false;
  bool point = false;
  for (; i < text.size() && (IsDigit(text[i]) || text[i] == '.'); ++i) {
    if (text[i] == '.') {
      point = true;
      continue;
    }
    if (!found && text[i] != '0') {
      found = true;
      if (!point) firstAt = before;
    } else if (!found && point) {
      ++zerosAfter;
    }
    if (!point) ++before;
  }
  if (!found) return 0;
  const std::int64_t lead = firstAt >= 0 ? before - 1 - firstAt : -(zerosAfter + 1);
  std::int64_t exponent = 0;
  bool negative = false;
  if (i < text.size()) {  // the exponent: E or e, an optional sign, digits
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    for (; i < text.size(); ++i) {
      exponent = exponent < kFar / 10 ? exponent * 10 + (text[i] - '0') : kFar;
    }
  }
  return lead + (negative ? -exponent : exponent);
}

}  // namespace detail

// The whole of `text` as std::from_chars reads a double in `format`. A number too small
// for a double is 0 (with its sign), as the panel reads it; one too large, or a text that
// is not a number of that format, gives nothing.
inline std::optional<double> ReadDouble(std::string_view text, std::chars_format format) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, format);
  if (text.empty() || end != text.data() + text.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range && detail::LeadingPowerOfTen(text) < 0) {
    return text.front() == '-' ? -0.0 : 0.0;
  }
  if (error != std::errc()) return std::nullopt;
  return value;
}

}  // namespace sim

#endif
