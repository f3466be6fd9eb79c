#include "help_layout.h"

namespace sim {

void AppendEntry(std::string& out, std::size_t indent, std::string_view head, std::size_t column,
                 std::string_view text) {
  std::size_t used = indent + head.size();
  out.append(indent, ' ').append(head);
  if (used + 1 > column) {
    out += '\n';
    used = 0;
  }
  bool lineHasWord = false;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    if (word.empty()) continue;
    if (lineHasWord && used + 1 + word.size() > kHelpWidth) {
      out += '\n';
      used = 0;
      lineHasWord = false;
    }
    if (lineHasWord) {
      out += ' ';
      ++used;
    } else {
      out.append(column - used, ' ');
      used = column;
    }
    out.append(word);
    used += word.size();
    lineHasWord = true;
  }
  out += '\n';
}

}  // namespace sim
