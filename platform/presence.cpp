#include "presence.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

#include "entry_at.h"
#include "unique_fd.h"

namespace platform {

bool IsServed(int deviceDirectory) {
  const UniqueFd presence = OpenEntryAt(deviceDirectory, kPresenceFile, S_IFREG,
                                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (!presence) return false;
  // A shared lock is refused only while the publisher holds its exclusive one.
  if (flock(presence.Get(), LOCK_SH | LOCK_NB) == 0) {
    flock(presence.Get(), LOCK_UN);
    return false;
  }
  return errno == EWOULDBLOCK;
}

}  // namespace platform
