#include "presence.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

#include "entry_at.h"

namespace platform {

UniqueFd OpenPresence(int deviceDirectory) {
  return OpenEntryAt(deviceDirectory, kPresenceFile, S_IFREG,
                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

bool PublisherHolds(int presence) {
  // A shared lock is refused only while the publisher holds its exclusive one.
  if (flock(presence, LOCK_SH | LOCK_NB) == 0) {
    flock(presence, LOCK_UN);
    return false;
  }
  return errno == EWOULDBLOCK;
}

}  // namespace platform
