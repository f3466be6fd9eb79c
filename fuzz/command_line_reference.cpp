/*
 * Matches text against patterns compiled once, on first use, and leaves the numeric conversion to
 * strtoll.
 */
#include "command_line_reference.h"

#include <cerrno>
#include <cstdlib>
#include <regex>

namespace fuzz {

bool IsCommandLine(const std::string& text) {
  static const std::regex kAxisLine("Axis[1-6](:([A-Za-z0-9]+\\?|[A-Za-z0-9]+( [^:]+)?))+",
                                    std::regex::ECMAScript | std::regex::optimize);
  return text == "*IDN?" || text == "Stop 0" || text == "MotionAll?" ||
         std::regex_match(text, kAxisLine);
}

std::optional<long long> PlainDecimalByStrtoll(const std::string& text) {
  static const std::regex kPlainDecimal("-?[0-9]+", std::regex::ECMAScript | std::regex::optimize);
  // The pattern turns away leading blanks and a plus sign, which strtoll itself would accept.
  if (!std::regex_match(text, kPlainDecimal)) return std::nullopt;
  // strtoll leaves errno alone on success, so an old ERANGE would reject a good value.
  errno = 0;
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE) return std::nullopt;
  return value;
}

}  // namespace fuzz
