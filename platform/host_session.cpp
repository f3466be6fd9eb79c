#include "host_session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "device_registry.h"
#include "entry_at.h"
#include "robust_mutex.h"

namespace platform {
namespace {

// What a pipe holds when its size cannot be asked (the system's default).
constexpr int kDefaultPipeCapacity = 65536;

// Reads and drops what `pipe` holds now, at most its capacity.
void Empty(int pipe) {
  const int capacity = fcntl(pipe, F_GETPIPE_SZ);
  long left = capacity > 0 ? capacity : kDefaultPipeCapacity;
  char buffer[4096];
  while (left > 0) {
    const ssize_t got = read(pipe, buffer, sizeof buffer);
    if (got > 0) {
      left -= got;
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // empty
    }
  }
}

void EmptyPipeAt(int device, const char* name) {
  // O_RDWR never blocks on a FIFO.
  const UniqueFd pipe =
      OpenEntryAt(device, name, S_IFIFO, O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (pipe) Empty(pipe.Get());
}

}  // namespace

bool SessionRecord::Init() { return InitRobustMutex(lock); }

bool BeginHostSession(int device, std::chrono::steady_clock::time_point deadline) {
  const UniqueFd file = OpenEntryAt(device, kSessionFile, S_IFREG,
                                    O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (!file) return false;
  const SharedRecord<SessionRecord> session = SharedRecord<SessionRecord>::Map(file.Get());
  // The controller holds the lock for one transfer at a time; a controller that hangs
  // holding it is not waited for beyond the deadline.
  if (!session || LockRobust(session->lock, deadline) != Locking::kLocked) return false;
  ++session->count;
  EmptyPipeAt(device, kHostToDevicePipe);
  EmptyPipeAt(device, kDeviceToHostPipe);
  pthread_mutex_unlock(&session->lock);
  return true;
}

SharedRecord<SessionRecord> MakeSessionFileAt(int device) {
  unlinkat(device, kSessionFile, 0);
  const UniqueFd file(
      openat(device, kSessionFile, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file) return {};
  // The mapping outlives the descriptor.
  return SharedRecord<SessionRecord>::Make(file.Get());
}

SessionLock::SessionLock(SessionRecord& session)
    : session_(session), held_(TryLockRobust(session.lock) == Locking::kLocked) {}

SessionLock::~SessionLock() {
  if (held_) pthread_mutex_unlock(&session_.lock);
}

}  // namespace platform
