/*
 * Cuts a byte stream into lines at carriage returns, holding an unfinished line between calls.
 */
#include "line_splitter.h"

namespace sim {

std::vector<ReceivedLine> LineSplitter::Feed(std::string_view bytes) {
  std::vector<ReceivedLine> lines;
  for (const char byte : bytes) {
    if (byte == '\r') {
      lines.push_back(ReceivedLine{std::move(pending_), tooLong_});
      // A moved-from string has no specified content, so it is emptied before the next line.
      pending_.clear();
      tooLong_ = false;
    } else if (byte == '\n') {
      continue;
    } else if (pending_.size() < kLongestLine) {
      pending_.push_back(byte);
    } else {
      tooLong_ = true;
    }
  }
  return lines;
}

}  // namespace sim
