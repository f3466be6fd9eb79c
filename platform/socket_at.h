// A device's pipes are Unix-domain stream sockets in its directory, reached through the open
// directory itself (its entry in /proc/self/fd) and never by the directory's path: a socket's
// path is limited to 108 bytes while device paths are longer, and the directory used is the
// one that was checked, whatever its path leads to by now.
#ifndef PLATFORM_SOCKET_AT_H
#define PLATFORM_SOCKET_AT_H

#include <sys/types.h>

#include <optional>

#include "unique_fd.h"

namespace platform {

// Listens, non-blocking, on a new socket `name` in the open directory `directory`, in place
// of whatever file had that name. No descriptor, with errno set, when it cannot.
UniqueFd ListenAt(int directory, const char* name);

// Connects, non-blocking, to the socket `name` in the open directory `directory`. No
// descriptor, with errno set, when the entry is no socket (ENOENT; a link is none), nobody
// listens on it (ECONNREFUSED), or the listener is not a process of this user (EACCES).
UniqueFd ConnectAt(int directory, const char* name);

// The process at the other end of the connected socket `socket`, when it is of this user.
std::optional<pid_t> PeerOfThisUser(int socket);

}  // namespace platform

#endif
