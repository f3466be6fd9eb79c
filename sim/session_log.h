// The simulator's log: one entry for every line received, every reply sent and every line
// or command refused.
#ifndef SIM_SESSION_LOG_H
#define SIM_SESSION_LOG_H

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace sim {

// How many bytes a log file holds before it is turned over, unless told otherwise.
inline constexpr std::uint64_t kDefaultLogLimit = std::uint64_t{64} * 1024 * 1024;

class SessionLog {
 public:
  // When an entry was made, as its stamp shows it.
  using Time = std::chrono::sys_time<std::chrono::microseconds>;

  SessionLog() = default;
  SessionLog(const SessionLog&) = delete;
  SessionLog& operator=(const SessionLog&) = delete;
  ~SessionLog();

  // Appends to the file at `path`; false with errno set when it cannot be opened.
  //
  // The file is kept within `limit` bytes (at least 1): when the next entry would take it
  // past them, it is renamed to `path`.1, replacing an older one, and a new file at `path`
  // begins with the note "... ! log: continued from PATH.1 ...". So the newest entries are
  // always in `path`, those just before them in `path`.1, and each holds at most `limit`
  // bytes, or else only the note and one entry (written whole) that do not fit together.
  // Should the rename fail, the file is begun anew instead and its note says so; should no
  // file open any more, the log ends with a message on standard error.
  bool Open(const std::string& path, std::uint64_t limit = kDefaultLogLimit);

  // "<UTC time stamp> < line" for what the host sent, "... > line" for a reply, and
  // "... ! note" for what the simulator notes beside them: a received line refused in whole
  // or in part ("refused: why"), a new host session. Bytes that are not printable, and the
  // backslash, are written as \xNN so that every entry stays one line.
  void Received(const std::string& line) { Write('<', line); }
  void Sent(const std::string& line) { Write('>', line); }
  void Note(const std::string& note) { Write('!', note); }
  // "... ! fault: what" where a fault on demand changed what went out.
  void Fault(const std::string& what) { Write('!', "fault: " + what); }

 private:
  void Write(char direction, const std::string& text);
  // Moves the full file aside and begins a new one with its note, stamped `now`.
  void TurnOver(Time now);
  void Append(const std::string& entry);

  std::FILE* file_ = nullptr;
  std::string path_;
  std::uint64_t limit_ = 0;
  std::uint64_t size_ = 0;
  // The file holds an entry besides the note that begins it.
  bool holdsEntry_ = false;
};

}  // namespace sim

#endif
