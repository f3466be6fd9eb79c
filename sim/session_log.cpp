#include "session_log.h"

#include <chrono>

namespace sim {
namespace {

#if defined(_WIN32)
constexpr const char* kAppend = "a";
#else
constexpr const char* kAppend = "ae";  // not inherited by programs the simulator might start
#endif

}  // namespace

SessionLog::~SessionLog() {
  if (file_ != nullptr) std::fclose(file_);
}

bool SessionLog::Open(const std::string& path) {
  file_ = std::fopen(path.c_str(), kAppend);
  return file_ != nullptr;
}

void SessionLog::Write(char direction, const std::string& text) {
  if (file_ == nullptr) return;
  using namespace std::chrono;
  const auto now = floor<microseconds>(system_clock::now());
  const auto day = floor<days>(now);
  const year_month_day date{day};
  const hh_mm_ss time{now - day};
  std::fprintf(file_, "%04d-%02u-%02uT%02d:%02d:%02d.%06lldZ %c ", int{date.year()},
               unsigned{date.month()}, unsigned{date.day()}, static_cast<int>(time.hours().count()),
               static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()),
               static_cast<long long>(time.subseconds().count()), direction);
  for (const char c : text) {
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
