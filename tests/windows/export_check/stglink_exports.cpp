/*
 * Compares what a parsed DLL exports and imports with a list of names and ordinals, and reads such
 * a list from the text of a module-definition file. The comparison looks both ways: once from the
 * wanted entries to the image, for what is missing or misplaced, and once from the image back, for
 * what is extra. Each check appends to one shared list and none stops the next, so a single run
 * reports them together, and an empty list means that no check objected.
 */
#include "stglink_exports.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace stglink_exports {
namespace {

std::string hex(std::uint32_t value) {
  char text[16];
  // Pads to at least four digits, so 0x14C prints as 0x014C; the longest value, eight digits,
  // still fits the buffer.
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
  return text;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    // tolower is undefined for a negative char, hence the casts.
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

using Expected = std::span<const NamedOrdinal>;

bool isExported(const pe::Image& image, const NamedOrdinal& wanted) {
  return std::ranges::any_of(image.exports, [&](const pe::Export& e) {
    return e.name == wanted.name && e.ordinal == wanted.ordinal;
  });
}

const NamedOrdinal* expectedNamed(Expected exports, std::string_view name) {
  const auto found = std::ranges::find(exports, name, &NamedOrdinal::name);
  return found == exports.end() ? nullptr : &*found;
}

void checkExpected(const pe::Image& image, Expected exports, std::vector<std::string>& faults) {
  for (const NamedOrdinal& expected : exports) {
    if (isExported(image, expected)) continue;
    const std::string name(expected.name);
    // The exact pair is absent here, so a name that is found stands at another ordinal: wanted at
    // 3 but found at 5 gives "has ordinal 5, must have 3".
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

void checkUnexpected(const pe::Image& image, Expected exports, std::vector<std::string>& faults) {
  for (const pe::Export& actual : image.exports) {
    const std::string ordinal = std::to_string(actual.ordinal);
    // Does not end the step: a forwarded export can also earn one of the faults below.
    if (actual.forwarded) {
      faults.push_back("ordinal " + ordinal + " " + actual.name + " is forwarded to another DLL");
    }
    const NamedOrdinal* expected = expectedNamed(exports, actual.name);
    if (actual.name.empty()) {
      faults.push_back("unexpected export by ordinal only: ordinal " + ordinal);
    } else if (expected == nullptr) {
      const bool decorated = actual.name.find('@') != std::string::npos;
      faults.push_back("unexpected export " + actual.name + " (ordinal " + ordinal + ")" +
                       (decorated ? ": a decorated stdcall name" : ""));
    } else if (expected->ordinal != actual.ordinal && isExported(image, *expected)) {
      // Needs the wanted pair to be present too; a name that stands only at a wrong ordinal is
      // left to checkExpected. Wanted at 3 and exported at 3 and 9, the name is reported here for
      // 9.
      faults.push_back(actual.name + " is exported a second time, at ordinal " + ordinal);
    }
  }
}

void checkImports(const pe::Image& image, std::vector<std::string>& faults) {
  for (const std::string& dll : image.importedDlls) {
    const bool system = std::ranges::any_of(
        kSystemDlls, [&](std::string_view allowed) { return sameIgnoringCase(dll, allowed); });
    if (!system) {
      faults.push_back("imports " + dll +
                       ", which is not a system DLL (link the mingw runtime statically)");
    }
  }
}

// The words of a line, split at blanks and tabs.
std::vector<std::string_view> words(std::string_view line) {
  // The words are views into the line, so its text must outlive them.
  std::vector<std::string_view> found;
  std::size_t at = 0;
  while (at < line.size()) {
    // The carriage return counts as a blank, so CRLF files leave none on the last word.
    const std::size_t begin = line.find_first_not_of(" \t\r", at);
    if (begin == std::string_view::npos) break;
    const std::size_t end = std::min(line.find_first_of(" \t\r", begin), line.size());
    found.push_back(line.substr(begin, end - begin));
    at = end;
  }
  return found;
}

}  // namespace

std::vector<NamedOrdinal> readDefExports(std::string_view text) {
  std::vector<NamedOrdinal> exports;
  bool inExports = false;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    // The bound matters for a last line without a newline, where end + 1 would pass the end of the
    // text.
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    const std::vector<std::string_view> parts = words(line);
    // Skipped lines are already counted, so the number in an error matches the file.
    if (parts.empty() || parts[0].starts_with(';')) continue;
    if (!inExports) {
      inExports = parts[0] == "EXPORTS";
      continue;
    }
    std::uint32_t ordinal = 0;
    const std::string_view at = parts.size() == 2 ? parts[1] : std::string_view();
    const auto [rest, error] = at.size() > 1
                                   ? std::from_chars(at.data() + 1, at.data() + at.size(), ordinal)
                                   : std::from_chars_result{at.data(), std::errc::invalid_argument};
    // The size test comes first because it guards at[0]. "@12" gives 12; "@", "@0", "@12x" and a
    // number too large for 32 bits are refused.
    if (parts.size() != 2 || at[0] != '@' || error != std::errc() ||
        rest != at.data() + at.size() || ordinal == 0) {
      throw std::runtime_error("line " + std::to_string(number) +
                               " is not \"name @ordinal\": " + std::string(line));
    }
    exports.push_back({ordinal, parts[0]});
  }
  // The command-line tool takes an empty list to mean that no .def file was given, so one must not
  // be returned.
  if (exports.empty()) throw std::runtime_error("no exports named");
  return exports;
}

std::vector<std::string> findFaults(const pe::Image& image, std::uint16_t machine,
                                    std::span<const NamedOrdinal> expected) {
  std::vector<std::string> faults;
  if (image.machine != machine) {
    faults.push_back("built for machine " + hex(image.machine) + ", must be " + hex(machine));
  }
  checkExpected(image, expected, faults);
  checkUnexpected(image, expected, faults);
  checkImports(image, faults);
  return faults;
}

}  // namespace stglink_exports
