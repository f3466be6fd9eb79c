#include "host_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "device_registry.h"
#include "entry_at.h"

namespace platform {
namespace {

// What a pipe holds when its size cannot be asked (the system's default).
constexpr int kDefaultPipeCapacity = 65536;

// How long a host waits between tries for the session lock.
constexpr int kLockRetryMs = 1;

std::optional<std::uint64_t> ReadCount(int session) {
  std::uint64_t count = 0;
  const ssize_t got = pread(session, &count, sizeof count, 0);
  if (got == 0) return 0;  // no session begun yet
  if (got != static_cast<ssize_t>(sizeof count)) return std::nullopt;
  return count;
}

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

bool BeginHostSession(int device, std::chrono::steady_clock::time_point deadline) {
  const UniqueFd session = OpenEntryAt(device, kSessionFile, S_IFREG,
                                       O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (!session) return false;
  // The controller holds the lock for one transfer at a time; a controller that hangs
  // holding it is not waited for beyond the deadline.
  while (flock(session.Get(), LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    poll(nullptr, 0, kLockRetryMs);
  }
  const std::optional<std::uint64_t> count = ReadCount(session.Get());
  const std::uint64_t next = count.value_or(0) + 1;
  const bool counted =
      pwrite(session.Get(), &next, sizeof next, 0) == static_cast<ssize_t>(sizeof next);
  if (counted) {
    EmptyPipeAt(device, kHostToDevicePipe);
    EmptyPipeAt(device, kDeviceToHostPipe);
  }
  flock(session.Get(), LOCK_UN);
  return counted;
}

UniqueFd MakeSessionFileAt(int device) {
  unlinkat(device, kSessionFile, 0);
  return UniqueFd(
      openat(device, kSessionFile, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
}

SessionLock::SessionLock(int session)
    : session_(session), held_(flock(session, LOCK_EX | LOCK_NB) == 0) {}

SessionLock::~SessionLock() {
  if (held_) flock(session_, LOCK_UN);
}

std::optional<std::uint64_t> SessionLock::Count() const {
  if (!held_) return std::nullopt;
  return ReadCount(session_);
}

}  // namespace platform
