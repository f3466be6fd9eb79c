/*
 * Writes stamped entries to a file and starts a new one when the limit would be passed. Write
 * formats the entry, lets TurnOver swap the files if there is no room, and hands it to Append,
 * which keeps size_ in step with the file. A null file_ means that no log is open, and Write then
 * does nothing.
 */
#include "session_log.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace sim {
namespace {

#if defined(_WIN32)
constexpr const char* kAppend = "a";
constexpr const char* kBegin = "w";
#else
// Not inherited by programs the simulator might start.
constexpr const char* kAppend = "ae";
constexpr const char* kBegin = "we";
#endif

using Time = SessionLog::Time;

// One entry: "<UTC time stamp> <direction> <text>" and a line feed, the text's unprintable
// bytes and backslashes as \xNN.
std::string Entry(Time now, char direction, const std::string& text) {
  using namespace std::chrono;
  const auto day = floor<days>(now);
  const year_month_day date{day};
  const hh_mm_ss time{now - day};
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02u-%02uT%02d:%02d:%02d.%06lldZ %c ", int{date.year()},
                unsigned{date.month()}, unsigned{date.day()},
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()),
                static_cast<long long>(time.subseconds().count()), direction);
  std::string entry = stamp;
  entry.reserve(entry.size() + text.size() + 1);
  for (const char c : text) {
    // A plain char may be signed; without this cast the byte E9 could be widened to a negative
    // number and printed with more than two digits.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      entry += c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned{byte});
      entry += escaped;
    }
  }
  entry += '\n';
  return entry;
}

}  // namespace

SessionLog::~SessionLog() {
  if (file_ != nullptr) std::fclose(file_);
}

bool SessionLog::Open(const std::string& path, std::uint64_t limit) {
  file_ = std::fopen(path.c_str(), kAppend);
  if (file_ == nullptr) return false;
  path_ = path;
  limit_ = limit;
  // What an older run left counts towards the limit.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  size_ = error ? 0 : static_cast<std::uint64_t>(size);
  holdsEntry_ = size_ > 0;
  return true;
}

void SessionLog::Write(char direction, const std::string& text) {
  if (file_ == nullptr) return;
  const Time now = std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
  const std::string entry = Entry(now, direction, text);
  // The first size test keeps the unsigned subtraction from wrapping. With a limit of 100 and 90
  // bytes held, an entry of 11 turns the file over and one of 10 still fits. A file holding only
  // its note is not turned over, so an oversized entry cannot cause endless turns.
  if (holdsEntry_ && (size_ > limit_ || entry.size() > limit_ - size_)) TurnOver(now);
  // TurnOver leaves file_ null when it cannot open the new file.
  if (file_ == nullptr) return;
  Append(entry);
  holdsEntry_ = true;
}

void SessionLog::TurnOver(Time now) {
  // Closed before the rename, since Windows does not normally rename a file that is open.
  std::fclose(file_);
  const std::string older = path_ + ".1";
  std::error_code error;
  std::filesystem::rename(path_, older, error);
  file_ = std::fopen(path_.c_str(), kBegin);
  if (file_ == nullptr) {
    std::fprintf(stderr, "k450sim: the log %s ends here: it cannot be begun anew\n", path_.c_str());
    return;
  }
  size_ = 0;
  holdsEntry_ = false;
  const std::string turnsOver = "the log turns over at " + std::to_string(limit_) + " bytes";
  if (error) {
    Append(Entry(now, '!',
                 "log: begun anew, the earlier lines are lost (cannot rename to " + older + ": " +
                     error.message() + "); " + turnsOver));
  } else {
    Append(Entry(now, '!', "log: continued from " + older + "; " + turnsOver));
  }
}

void SessionLog::Append(const std::string& entry) {
  // Counts the bytes fwrite accepted, which may be fewer than the entry has. The flush then passes
  // each entry on at once instead of leaving it in the buffer.
  size_ += std::fwrite(entry.data(), 1, entry.size(), file_);
  std::fflush(file_);
}

}  // namespace sim
