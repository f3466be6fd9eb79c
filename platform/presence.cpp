#include "presence.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

#include "entry_at.h"
#include "robust_mutex.h"

namespace platform {
namespace {

constexpr int kPresenceOpen = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

}  // namespace

bool PresenceRecord::Init() { return InitRobustMutex(serving); }

UniqueFd OpenPresence(int deviceDirectory) {
  return OpenEntryAt(deviceDirectory, kPresenceFile, S_IFREG, O_RDONLY | kPresenceOpen);
}

bool PublisherHolds(int presence) {
  // A shared lock is refused only while the publisher holds its exclusive one.
  if (flock(presence, LOCK_SH | LOCK_NB) == 0) {
    flock(presence, LOCK_UN);
    return false;
  }
  return errno == EWOULDBLOCK;
}

PresenceWatch::PresenceWatch(int deviceDirectory)
    : file_(OpenEntryAt(deviceDirectory, kPresenceFile, S_IFREG, O_RDWR | kPresenceOpen)) {
  if (file_) record_ = SharedRecord<PresenceRecord>::Map(file_.Get());
}

bool PresenceWatch::Locked() const { return file_ && PublisherHolds(file_.Get()); }

bool PresenceWatch::Served() {
  if (record_ && record_->withdrawn.load(std::memory_order_acquire) == 0) {
    // Refused: the publisher's thread holds it, so the publication is served.
    const int tried = pthread_mutex_trylock(&record_->serving);
    if (tried == EBUSY) return true;
    // Had: its holder ended, or let go. Either way the record no longer tells, for this
    // host or any other; the lock says what holds.
    if (tried == 0 || tried == EOWNERDEAD) {
      record_->withdrawn.store(1, std::memory_order_release);
      pthread_mutex_unlock(&record_->serving);
    }
  }
  return Locked();
}

}  // namespace platform
