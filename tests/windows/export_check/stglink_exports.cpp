/*
 * Compares a parsed DLL with the fixed tables of expected exports and permitted imports, and
 * describes each difference as a line of text. The export check runs in both directions: first
 * from the expected list to the image, for what is absent or misnumbered, then from the image back
 * to the list, for what is surplus. The checks append to one shared vector and do not stop at a
 * fault, so a single run reports them together; an empty result means a match.
 */
#include "stglink_exports.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace stglink_exports {
namespace {

// Pads to four digits, so 0x14C is shown as 0x014C.
std::string hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
  return text;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    // tolower is undefined for negative values, which a plain char can hold, hence the casts.
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

bool isExported(const pe::Image& image, const NamedOrdinal& wanted) {
  return std::ranges::any_of(image.exports, [&](const pe::Export& e) {
    // Both must match in the same entry; the right name at another ordinal does not count.
    return e.name == wanted.name && e.ordinal == wanted.ordinal;
  });
}

const NamedOrdinal* expectedNamed(std::string_view name) {
  const auto found = std::ranges::find(kExports, name, &NamedOrdinal::name);
  return found == kExports.end() ? nullptr : &*found;
}

void checkExpected(const pe::Image& image, std::vector<std::string>& faults) {
  for (const NamedOrdinal& expected : kExports) {
    if (isExported(image, expected)) continue;
    const std::string name(expected.name);
    // Only reached when no entry matches fully, so a hit here has the right name at a wrong
    // ordinal.
    const auto elsewhere = std::ranges::find(image.exports, expected.name, &pe::Export::name);
    if (elsewhere == image.exports.end()) {
      faults.push_back("missing export " + name + " (ordinal " + std::to_string(expected.ordinal) +
                       ")");
    } else {
      faults.push_back(name + " has ordinal " + std::to_string(elsewhere->ordinal) +
                       ", must have " + std::to_string(expected.ordinal));
    }
  }
}

void checkUnexpected(const pe::Image& image, std::vector<std::string>& faults) {
  for (const pe::Export& actual : image.exports) {
    const std::string ordinal = std::to_string(actual.ordinal);
    // Does not end the round: a forwarded export can get a second fault below.
    if (actual.forwarded) {
      faults.push_back("ordinal " + ordinal + " " + actual.name + " is forwarded to another DLL");
    }
    const NamedOrdinal* expected = expectedNamed(actual.name);
    if (actual.name.empty()) {
      faults.push_back("unexpected export by ordinal only: ordinal " + ordinal);
    } else if (expected == nullptr) {
      // 32-bit stdcall functions may be exported with their argument size, as in _Name@12.
      const bool decorated = actual.name.find('@') != std::string::npos;
      faults.push_back("unexpected export " + actual.name + " (ordinal " + ordinal + ")" +
                       (decorated ? ": a decorated stdcall name" : ""));
    } else if (expected->ordinal != actual.ordinal && isExported(image, *expected)) {
      // If 3 is expected and the name is at 3 and 5, the entry at 5 is reported here. At 5 alone,
      // checkExpected() has already reported it.
      faults.push_back(actual.name + " is exported a second time, at ordinal " + ordinal);
    }
  }
}

void checkImports(const pe::Image& image, std::vector<std::string>& faults) {
  for (const std::string& dll : image.importedDlls) {
    // Import tables spell DLL names in varying case, so KERNEL32.dll has to match kernel32.dll.
    const bool system = std::ranges::any_of(
        kSystemDlls, [&](std::string_view allowed) { return sameIgnoringCase(dll, allowed); });
    if (!system) {
      faults.push_back("imports " + dll +
                       ", which is not a system DLL (link the mingw runtime statically)");
    }
  }
}

}  // namespace

std::vector<std::string> findFaults(const pe::Image& image, std::uint16_t machine) {
  std::vector<std::string> faults;
  if (image.machine != machine) {
    faults.push_back("built for machine " + hex(image.machine) + ", must be " + hex(machine));
  }
  checkExpected(image, faults);
  checkUnexpected(image, faults);
  checkImports(image, faults);
  return faults;
}

}  // namespace stglink_exports
