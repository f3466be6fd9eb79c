#include "presence_hold.h"

#include <signal.h>

#include <system_error>

#include "robust_mutex.h"

namespace platform {

std::unique_ptr<PresenceHold> PresenceHold::Make(int fd) {
  SharedRecord<PresenceRecord> record = SharedRecord<PresenceRecord>::Make(fd);
  if (!record) return nullptr;
  std::unique_ptr<PresenceHold> hold(new PresenceHold(std::move(record)));
  // The thread takes no signal: those meant for the publisher go to its own threads, as
  // they did before it had this one.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    hold->thread_ = std::thread([held = hold.get()] { held->Hold(); });
  } catch (const std::system_error&) {
    // No thread to be had: no hold, and the caller's signals as they were.
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (!hold->thread_.joinable()) return nullptr;
  hold->taken_.acquire();
  if (!hold->held_) return nullptr;  // the thread has ended; the destructor joins it
  return hold;
}

void PresenceHold::Hold() {
  held_ = TryLockRobust(record_->serving) == Locking::kLocked;
  taken_.release();
  if (!held_) return;
  release_.acquire();
  record_->withdrawn.store(1, std::memory_order_release);
  pthread_mutex_unlock(&record_->serving);
}

PresenceHold::~PresenceHold() {
  if (held_) release_.release();
  if (thread_.joinable()) thread_.join();
}

}  // namespace platform
