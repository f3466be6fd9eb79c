// Cuts a byte stream into lines ended by a carriage return.
#ifndef SIM_LINE_SPLITTER_H
#define SIM_LINE_SPLITTER_H

#include <string>
#include <string_view>
#include <vector>

namespace sim {

class LineSplitter {
 public:
  // Bytes of one line beyond this are dropped: no command comes close.
  static constexpr std::size_t kLongestLine = 4096;

  // Adds bytes and returns the lines they complete, without carriage returns. Line
  // feeds are dropped wherever they stand, so a host that ends its lines with CR LF is
  // understood too.
  std::vector<std::string> Feed(std::string_view bytes);

  // What has arrived since the last carriage return.
  const std::string& Pending() const { return pending_; }

 private:
  std::string pending_;
};

}  // namespace sim

#endif
