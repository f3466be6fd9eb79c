// Opening one entry of an open directory as a file of a known type, so that a link, a file
// of another type, or a file swapped in between the look and the open is never taken.
#ifndef PLATFORM_ENTRY_AT_H
#define PLATFORM_ENTRY_AT_H

#include <sys/types.h>

#include "unique_fd.h"

namespace platform {

// The entry `name` of the open directory `directory`, opened with `flags` (which should
// hold O_NOFOLLOW and O_NONBLOCK), when it is a file of type `type` (such as S_IFREG) and
// not a link, and the file opened is the one looked at; no descriptor otherwise.
UniqueFd OpenEntryAt(int directory, const char* name, mode_t type, int flags);

}  // namespace platform

#endif
