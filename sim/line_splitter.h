// Cuts a byte stream into lines ended by a carriage return.
#ifndef SIM_LINE_SPLITTER_H
#define SIM_LINE_SPLITTER_H

#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct ReceivedLine {
  std::string text;
  // The line ran past the longest that is kept: `text` holds only its beginning.
  bool tooLong = false;
  bool operator==(const ReceivedLine&) const = default;
};

class LineSplitter {
 public:
  // Bytes of one line beyond this are dropped: no command comes close.
  static constexpr std::size_t kLongestLine = 4096;

  // Adds bytes and returns the lines they complete, without carriage returns. Line
  // feeds are dropped wherever they stand, so a host that ends its lines with CR LF is
  // understood too.
  std::vector<ReceivedLine> Feed(std::string_view bytes);

  // What has arrived since the last carriage return (up to the longest line).
  const std::string& Pending() const { return pending_; }

 private:
  std::string pending_;
  bool tooLong_ = false;
};

}  // namespace sim

#endif
