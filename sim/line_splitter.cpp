#include "line_splitter.h"

namespace sim {

std::vector<std::string> LineSplitter::Feed(std::string_view bytes) {
  std::vector<std::string> lines;
  for (const char byte : bytes) {
    if (byte == '\r') {
      lines.push_back(std::move(pending_));
      pending_.clear();
    } else if (byte != '\n' && pending_.size() < kLongestLine) {
      pending_.push_back(byte);
    }
  }
  return lines;
}

}  // namespace sim
