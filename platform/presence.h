// Whether a device is being served: its publisher holds an exclusive flock on the regular
// file "present" in the device directory for as long as it serves. Anything else of that
// name means not present.
//
// The file also holds a shared record (see shared_record.h) whose mutex a thread of the
// publisher's holds for as long as it serves and which it marks withdrawn when it stops; the
// system hands the mutex on when that thread ends some other way. So a host that has opened
// a device can tell that it is still served without a system call, and asks the lock only
// when the record does not say so plainly.
#ifndef PLATFORM_PRESENCE_H
#define PLATFORM_PRESENCE_H

#include <pthread.h>

#include <atomic>
#include <cstdint>

#include "shared_record.h"
#include "unique_fd.h"

namespace platform {

inline constexpr const char* kPresenceFile = "present";

struct PresenceRecord {
  static constexpr std::uint32_t kMagic = 0x50524553;  // "PRES"
  std::uint32_t magic = 0;
  std::atomic<std::uint32_t> withdrawn{0};  // non-zero once the publication has ended
  pthread_mutex_t serving;                  // held by the publisher while it serves
  bool Init();
};
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);

// The presence file of the open device directory `deviceDirectory`, opened for reading
// when it is a regular file; no descriptor otherwise. Never opens anything else of that
// name, and never waits.
UniqueFd OpenPresence(int deviceDirectory);

// True while a publisher holds its lock on the open presence file `presence`. A publisher
// that takes a device over makes a new presence file, so this stays false for the file of
// a publication that has ended.
bool PublisherHolds(int presence);

// The host's view of one publication: the presence file that was there when a pipe was
// opened, and its record.
class PresenceWatch {
 public:
  // The presence file of the open device directory `deviceDirectory` as it is now; not
  // served when there is none.
  explicit PresenceWatch(int deviceDirectory);
  // True while the publisher holds its lock: what a new look at the device must ask, since
  // a record may outlive the system that held it (a root on a disk, after a restart).
  bool Locked() const;
  // True while the publication is served, once Locked() has said so. Costs a system call
  // only when the record is missing or does not show a publisher serving.
  bool Served();

 private:
  UniqueFd file_;
  SharedRecord<PresenceRecord> record_;
};

}  // namespace platform

#endif
