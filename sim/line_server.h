// Serves the controller on a byte stream: the bytes that the host writes go in, the bytes of
// the replies come out. Knows nothing of where the bytes come from.
#ifndef SIM_LINE_SERVER_H
#define SIM_LINE_SERVER_H

#include <string>
#include <string_view>
#include <vector>

#include "controller.h"
#include "line_splitter.h"
#include "session_log.h"

namespace sim {

class LineServer {
 public:
  // Both must outlive the server.
  LineServer(Controller& controller, SessionLog& log) : controller_(controller), log_(log) {}

  // Takes bytes as they arrive, handles every line that they complete and returns the
  // replies, each line ended by a carriage return; empty when none is due. A line longer
  // than the longest kept is refused whole.
  std::string Take(std::string_view bytes);

  // The same in two steps, for a caller that sends the replies itself: the lines that the
  // bytes complete, and then each line handled (logged as received, and as refused when it
  // is) with its replies, without carriage returns and not logged as sent.
  std::vector<ReceivedLine> Lines(std::string_view bytes) { return splitter_.Feed(bytes); }
  std::vector<std::string> Handle(const ReceivedLine& line);
  // Drops the part of a line that has arrived without its end.
  void Forget() { splitter_ = LineSplitter(); }

 private:
  Controller& controller_;
  SessionLog& log_;
  LineSplitter splitter_;
};

}  // namespace sim

#endif
