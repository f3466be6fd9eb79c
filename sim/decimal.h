// Plain decimal numbers as the simulator reads them in its options and command lines.
#ifndef SIM_DECIMAL_H
#define SIM_DECIMAL_H

#include <charconv>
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

}  // namespace sim

#endif
