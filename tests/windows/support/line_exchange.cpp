/*
 * Builds a command and its reply from the library's raw write and read, with the carriage return
 * as the end mark.
 */
#include "line_exchange.h"

namespace wine_test {

bool SendLine(const StglinkLibrary& library, const std::string& line) {
  const std::string bytes = line + "\r";
  STGLINK_DWORD written = 0;
  return library.write(bytes.data(), static_cast<STGLINK_DWORD>(bytes.size()), &written) != 0 &&
         written == bytes.size();
}

std::string ReadReply(const StglinkLibrary& library) {
  std::string reply;
  // A reply may come in several pieces; bytes that follow the carriage return in the last piece
  // are kept.
  while (reply.find('\r') == std::string::npos) {
    char buffer[256];
    STGLINK_DWORD got = 0;
    if (library.read(buffer, sizeof buffer, &got) == 0) break;
    reply.append(buffer, got);
  }
  return reply;
}

std::string Ask(const StglinkLibrary& library, const std::string& line) {
  return SendLine(library, line) ? ReadReply(library) : std::string();
}

}  // namespace wine_test
