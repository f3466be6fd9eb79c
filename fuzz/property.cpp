/*
 * Renders arbitrary bytes as one quoted printable line, stopping after 120 input bytes.
 */
#include "property.h"

namespace fuzz {

std::string Shown(const std::string& text) {
  constexpr std::size_t kShownBytes = 120;
  std::string shown = "\"";
  for (std::size_t i = 0; i < text.size() && i < kShownBytes; ++i) {
    // Without the unsigned cast, a negative char would print as more than two hex digits.
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"') {
      shown += static_cast<char>(byte);
    } else {
      // Backslash, x, two digits and the ending NUL.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  shown += '"';
  if (text.size() > kShownBytes) shown += "... (" + std::to_string(text.size()) + " bytes)";
  return shown;
}

}  // namespace fuzz
