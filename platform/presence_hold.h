// The publisher's hold on its presence record (see presence.h): a thread of its own takes
// the record's mutex and keeps it until the hold goes, which marks the record withdrawn and
// lets go in that same thread, as a robust mutex must be let go by the thread that took it.
// If the publisher's process ends without that, the system hands the mutex on, and the
// hosts see the publication gone.
#ifndef PLATFORM_PRESENCE_HOLD_H
#define PLATFORM_PRESENCE_HOLD_H

#include <memory>
#include <semaphore>
#include <thread>

#include "presence.h"

namespace platform {

class PresenceHold {
 public:
  // Holds `record`'s mutex until the hold goes; nullptr when the mutex could not be taken.
  // The record must stay mapped for as long as the hold lives.
  static std::unique_ptr<PresenceHold> Take(PresenceRecord& record);

  PresenceHold(const PresenceHold&) = delete;
  PresenceHold& operator=(const PresenceHold&) = delete;
  // Withdraws the publication and lets the mutex go.
  ~PresenceHold();

 private:
  explicit PresenceHold(PresenceRecord& record) : record_(record) {}
  void Hold();

  PresenceRecord& record_;
  std::binary_semaphore taken_{0};
  std::binary_semaphore release_{0};
  bool held_ = false;
  std::thread thread_;
};

}  // namespace platform

#endif
