/*
 * Checks a proposed device name against one fixed rule and words the refusal.
 */
#include "device_name.h"

namespace sim {

namespace {

constexpr std::size_t kLongestName = 64;

}  // namespace

bool IsDeviceName(std::string_view name) {
  if (name.empty() || name.size() > kLongestName || name == "." || name == "..") return false;
  for (const char c : name) {
    // 0x21 to 0x7E leaves out the blank, control characters and bytes beyond ASCII, whether char
    // is signed or not.
    if (c < 0x21 || c > 0x7E || c == '/' || c == '\\') return false;
  }
  return true;
}

std::string NotADeviceName(std::string_view name) {
  return "not a device name: \"" + std::string(name) +
         "\" (1 to 64 printable characters, no blank, slash or backslash)";
}

}  // namespace sim
