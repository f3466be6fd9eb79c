/*
 * Looks at an entry, opens it, and compares both results by type, device and inode.
 */
#include "entry_at.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

UniqueFd OpenEntryAt(int directory, const char* name, mode_t type, int flags) {
  struct stat named {};
  // The type is checked before opening because merely opening some files, such as device nodes,
  // can have effects.
  if (fstatat(directory, name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      (named.st_mode & S_IFMT) != type) {
    return {};
  }
  UniqueFd entry(openat(directory, name, flags));
  struct stat opened {};
  if (!entry || fstat(entry.Get(), &opened) != 0 || (opened.st_mode & S_IFMT) != type ||
      opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
    return {};
  }
  return entry;
}

}  // namespace platform
