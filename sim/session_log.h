// The simulator's log: one entry for every line received, every reply sent and every line
// or command refused.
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

  // "<UTC time stamp> < line" for what the host sent, "... > line" for a reply, and
  // "... ! why" after a received line that was refused in whole or in part. Bytes that are
  // not printable, and the backslash, are written as \xNN so that every entry stays one
  // line.
  void Received(const std::string& line) { Write('<', line); }
  void Sent(const std::string& line) { Write('>', line); }
  void Refused(const std::string& why) { Write('!', why); }
  // "... ! fault: what" where a fault on demand changed what went out.
  void Fault(const std::string& what) { Write('!', "fault: " + what); }

 private:
  void Write(char direction, const std::string& text);

  std::FILE* file_ = nullptr;
};

}  // namespace sim

#endif
