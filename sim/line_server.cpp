#include "line_server.h"

namespace sim {

std::string LineServer::Take(std::string_view bytes) {
  std::string out;
  for (const ReceivedLine& line : splitter_.Feed(bytes)) {
    log_.Received(line.text);
    if (line.tooLong) {
      log_.Refused("refused: longer than " + std::to_string(LineSplitter::kLongestLine) + " bytes");
      continue;
    }
    const Answer answer = controller_.Handle(line.text);
    if (!answer.refusal.empty()) log_.Refused("refused: " + answer.refusal);
    for (const std::string& reply : answer.replies) {
      out += reply;
      out += '\r';
      log_.Sent(reply);
    }
  }
  return out;
}

}  // namespace sim
