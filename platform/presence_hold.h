// The publisher's presence record (see presence.h), made and held: a thread of its own takes
// the record's mutex and keeps it until the hold goes, which marks the record withdrawn and
// lets go in that same thread, as a robust mutex must be let go by the thread that took it.
// If the publisher's process ends without that, the system hands the mutex on, and the
// hosts see the publication gone.
#ifndef PLATFORM_PRESENCE_HOLD_H
#define PLATFORM_PRESENCE_HOLD_H

#include <memory>
#include <semaphore>
#include <thread>
#include <utility>

#include "presence.h"
#include "shared_record.h"

namespace platform {

class PresenceHold {
 public:
  // Makes the presence record in the open, empty regular file `fd` and holds its mutex until
  // the hold goes; nullptr when the record cannot be made or held.
  static std::unique_ptr<PresenceHold> Make(int fd);

  PresenceHold(const PresenceHold&) = delete;
  PresenceHold& operator=(const PresenceHold&) = delete;
  // Withdraws the publication and lets the mutex go; then the record is unmapped.
  ~PresenceHold();

 private:
  explicit PresenceHold(SharedRecord<PresenceRecord> record) : record_(std::move(record)) {}
  void Hold();

  SharedRecord<PresenceRecord> record_;
  std::binary_semaphore taken_{0};
  std::binary_semaphore release_{0};
  bool held_ = false;
  std::thread thread_;
};

}  // namespace platform

#endif
