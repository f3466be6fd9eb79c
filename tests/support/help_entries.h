// Reads a simulator's --help text as the tests look at it: its lines, whether an option of
// the table has its entry there, and where a line begins.
#ifndef TESTS_SUPPORT_HELP_ENTRIES_H
#define TESTS_SUPPORT_HELP_ENTRIES_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "options.h"

namespace test_support {

inline std::vector<std::string> HelpLines(std::string_view help) {
  std::vector<std::string> lines;
  while (!help.empty()) {
    const std::size_t end = help.find('\n');
    lines.emplace_back(help.substr(0, end));
    help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
  }
  return lines;
}

// Whether `line` is the first line of `option`'s entry: two blanks, the other spelling and a
// comma if it has one, its name, its value's placeholder if it takes one, then blanks.
inline bool IsEntryOf(std::string_view line, const sim::OptionRule& option) {
  std::string head = "  ";
  if (!option.alias.empty()) head.append(option.alias).append(", ");
  head.append(option.name);
  if (!option.value.empty()) head.append(" ").append(option.value);
  return line.substr(0, head.size()) == head && line.size() > head.size() &&
         line[head.size()] == ' ';
}

// The number of the first line of `lines` that is `option`'s entry; lines.size() if none.
inline std::size_t EntryLine(const std::vector<std::string>& lines, const sim::OptionRule& option) {
  std::size_t at = 0;
  while (at < lines.size() && !IsEntryOf(lines[at], option)) ++at;
  return at;
}

// The number of the first line of `lines` that begins with `start`; lines.size() if none.
inline std::size_t LineStarting(const std::vector<std::string>& lines, std::string_view start) {
  std::size_t at = 0;
  while (at < lines.size() && lines[at].rfind(start, 0) != 0) ++at;
  return at;
}

// What is amiss with the options in `simulator`'s help `help`: each option of the table that
// it takes and that has no entry there, and each that it does not take and that is named
// there all the same.
inline std::vector<std::string> OptionsAmiss(std::string_view help, sim::Simulator simulator) {
  const std::vector<std::string> lines = HelpLines(help);
  std::vector<std::string> amiss;
  for (const sim::OptionRule& option : sim::OptionTable()) {
    if (sim::Takes(simulator, option)) {
      if (EntryLine(lines, option) == lines.size()) {
        amiss.push_back("no entry for " + std::string(option.name));
      }
    } else if (help.find(option.name) != std::string_view::npos) {
      amiss.push_back("names " + std::string(option.name) + ", which it does not take");
    }
  }
  return amiss;
}

}  // namespace test_support

#endif
