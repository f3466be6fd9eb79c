// Host sessions of a device. A host that opens a pipe of a device begins a new session, as
// a real device's pipes are reset when a handle to them is opened anew: nothing that an
// earlier host left unread, or left unsent, reaches the new one.
//
// The device directory's regular file "session" holds a shared record (see
// shared_record.h): the number of sessions begun and the session lock, a robust mutex (see
// robust_mutex.h) that the system frees when its holder ends. A host holds the lock while
// it counts its session and empties both pipes; the controller holds it for each transfer it
// makes and looks at the count first. So each of the controller's transfers falls wholly
// before a host's beginning (what it wrote is emptied away; the replies it holds back it
// drops at its next transfer, which finds the new count) or wholly after it (it finds the new
// count before it moves a byte, and what it then reads is the new host's). Either side waits
// for the other only as long as one transfer or one emptying lasts, and never without a
// bound; the controller's side makes no system call for it.
#ifndef PLATFORM_HOST_SESSION_H
#define PLATFORM_HOST_SESSION_H

#include <pthread.h>

#include <chrono>
#include <cstdint>

#include "shared_record.h"
#include "unique_fd.h"

namespace platform {

struct SessionRecord {
  static constexpr std::uint32_t kMagic = 0x53455353;  // "SESS"
  std::uint32_t magic = 0;
  pthread_mutex_t lock;
  std::uint64_t count = 0;  // the sessions begun; read and written under the lock
  bool Init();
};

// Host side: begins a new session on the device whose directory is open as `device`. Waits
// for the session lock up to `deadline`; then counts the session and empties both pipes, each
// of at most its capacity (bytes that a writer without the lock puts in meanwhile are not
// waited out). False when the device has no session record or the lock was not had in time.
bool BeginHostSession(int device, std::chrono::steady_clock::time_point deadline);

// Controller side: a new session file in the device directory `device` (in place of
// whatever had that name), with no session begun; no record when it cannot be made.
SharedRecord<SessionRecord> MakeSessionFileAt(int device);

// Controller side: the session lock, taken without waiting, and released when it goes.
class SessionLock {
 public:
  explicit SessionLock(SessionRecord& session);
  SessionLock(const SessionLock&) = delete;
  SessionLock& operator=(const SessionLock&) = delete;
  ~SessionLock();
  // False when a host holds the lock: it is beginning its session this moment.
  bool Held() const { return held_; }
  // The number of sessions begun. Only while held.
  std::uint64_t Count() const { return session_.count; }

 private:
  SessionRecord& session_;
  bool held_;
};

}  // namespace platform

#endif
