#include "session_log.h"

#include <chrono>
#include <ctime>

namespace sim {

SessionLog::~SessionLog() {
  if (file_ != nullptr) std::fclose(file_);
}

bool SessionLog::Open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "ae");
  return file_ != nullptr;
}

void SessionLog::Write(char direction, const std::string& line) {
  if (file_ == nullptr) return;
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() %
      1000000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
  std::fprintf(file_, "%s.%06lldZ %c ", stamp, static_cast<long long>(micros), direction);
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      std::fputc(byte, file_);
    } else {
      std::fprintf(file_, "\\x%02X", unsigned{byte});
    }
  }
  std::fputc('\n', file_);
  std::fflush(file_);
}

}  // namespace sim
