// Host sessions of a device. A host that opens a pipe of a device begins a new session, as
// a real device's pipes are reset when a handle to them is opened anew: nothing that an
// earlier host left unread, or left unsent, reaches the new one.
//
// The device directory's regular file "session" holds the number of sessions begun (8
// bytes), and its flock is the session lock. A host holds the lock while it counts its
// session and empties both pipes; the controller holds it for each transfer it makes and
// looks at the count first. So each of the controller's transfers falls wholly before a
// host's beginning (what it wrote is emptied away; the replies it holds back it drops at its
// next transfer, which finds the new count) or wholly after it (it finds the new count
// before it moves a byte, and what it then reads is the new host's). Either side waits for
// the other only as long as one transfer or one emptying lasts, and never without a bound.
#ifndef PLATFORM_HOST_SESSION_H
#define PLATFORM_HOST_SESSION_H

#include <chrono>
#include <cstdint>
#include <optional>

#include "unique_fd.h"

namespace platform {

// Host side: begins a new session on the device whose directory is open as `device`. Waits
// for the session lock up to `deadline`; then counts the session and empties both pipes, each
// of at most its capacity (bytes that a writer without the lock puts in meanwhile are not
// waited out). False when the device has no session file or the lock was not had in time.
bool BeginHostSession(int device, std::chrono::steady_clock::time_point deadline);

// Controller side: a new session file in the device directory `device` (in place of
// whatever had that name), with no session begun, opened; no descriptor when it cannot be made.
UniqueFd MakeSessionFileAt(int device);

// Controller side: the session lock, taken without waiting, and released when it goes.
class SessionLock {
 public:
  explicit SessionLock(int session);
  SessionLock(const SessionLock&) = delete;
  SessionLock& operator=(const SessionLock&) = delete;
  ~SessionLock();
  // False when a host holds the lock: it is beginning its session this moment.
  bool Held() const { return held_; }
  // The number of sessions begun; nothing when it cannot be read. Only while held.
  std::optional<std::uint64_t> Count() const;

 private:
  int session_;
  bool held_;
};

}  // namespace platform

#endif
