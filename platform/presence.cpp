#include "presence.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

namespace platform {

UniqueFd OpenPresence(int deviceDirectory) {
  struct stat named {};
  if (fstatat(deviceDirectory, kPresenceFile, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(named.st_mode)) {
    return {};
  }
  UniqueFd presence(openat(deviceDirectory, kPresenceFile,
                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat opened {};
  if (!presence || fstat(presence.Get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
      opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
    return {};
  }
  return presence;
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
