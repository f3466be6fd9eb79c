// Serves the controller on a byte stream: the bytes that the host writes go in, the bytes of
// the replies come out. Knows nothing of where the bytes come from.
#ifndef SIM_LINE_SERVER_H
#define SIM_LINE_SERVER_H

#include <string>
#include <string_view>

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

 private:
  Controller& controller_;
  SessionLog& log_;
  LineSplitter splitter_;
};

}  // namespace sim

#endif
