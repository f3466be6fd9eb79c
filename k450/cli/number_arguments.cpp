/*
 * Reads numbers with std::from_chars, which does not depend on the locale, and requires it to stop
 * exactly at the end of the text. A refusal is an empty optional, so the caller words the message.
 * The limits themselves are accepted, but Seconds refuses 0.
 */
#include "number_arguments.h"

#include <charconv>
#include <cmath>

namespace k450_cli {

std::optional<std::int32_t> WholeNumber(std::string_view text, std::int32_t low,
                                        std::int32_t high) {
  // std::from_chars reads a minus sign but no plus, so a leading plus is dropped first.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty() || text[0] == '+') return std::nullopt;
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<double> Seconds(std::string_view text, double highest) {
  if (text.empty()) return std::nullopt;
  // Counted beforehand because std::from_chars would also take "1e3", "inf" and "-1". "5." and
  // ".5" pass; "." has no digit and is refused.
  int points = 0;
  int digits = 0;
  for (const char c : text) {
    if (c == '.') {
      ++points;
    } else if (c >= '0' && c <= '9') {
      ++digits;
    } else {
      return std::nullopt;
    }
  }
  if (points > 1 || digits == 0) return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  if (value <= 0 || value > highest) return std::nullopt;
  return value;
}

}  // namespace k450_cli
