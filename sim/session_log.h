// The simulator's log: one line for every line received and every reply sent.
#ifndef SIM_SESSION_LOG_H
#define SIM_SESSION_LOG_H

#include <cstdio>
#include <string>

namespace sim {

class SessionLog {
 public:
  SessionLog() = default;
  SessionLog(const SessionLog&) = delete;
  SessionLog& operator=(const SessionLog&) = delete;
  ~SessionLog();

  // Appends to the file at `path`; false with errno set when it cannot be opened.
  bool Open(const std::string& path);

  // "<UTC time stamp> < line" for what the host sent, "... > line" for a reply. Bytes
  // that are not printable are written as \xNN so that every entry stays one line.
  void Received(const std::string& line) { Write('<', line); }
  void Sent(const std::string& line) { Write('>', line); }

 private:
  void Write(char direction, const std::string& line);

  std::FILE* file_ = nullptr;
};

}  // namespace sim

#endif
