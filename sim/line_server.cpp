/*
 * Has the controller answer each complete line and logs what came in, what was refused and, in
 * Take only, what went out.
 */
#include "line_server.h"

namespace sim {

std::string LineServer::Take(std::string_view bytes) {
  std::string out;
  for (const ReceivedLine& line : Lines(bytes)) {
    for (const std::string& reply : Handle(line)) {
      out += reply;
      out += '\r';
      log_.Sent(reply);
    }
  }
  return out;
}

std::vector<std::string> LineServer::Handle(const ReceivedLine& line) {
  log_.Received(line.text);
  // The text kept is only the beginning of the line, so the controller must not act on it.
  if (line.tooLong) {
    log_.Note("refused: longer than " + std::to_string(LineSplitter::kLongestLine) + " bytes");
    return {};
  }
  Answer answer = controller_.Handle(line.text);
  if (!answer.refusal.empty()) log_.Note("refused: " + answer.refusal);
  return std::move(answer.replies);
}

}  // namespace sim
