/*
 * Creates, reaches and checks Unix-domain sockets by name inside an open directory. Listening and
 * connecting both build their address from the directory's descriptor number, so that descriptor
 * must stay open during the call; connecting also checks who is listening before it hands the
 * connection out.
 */
#include "socket_at.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {
namespace {

constexpr int kBacklog = 16;

// "/proc/self/fd/<directory>/<name>" as a socket address; false when it does not fit.
bool AddressAt(int directory, const char* name, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  const int length = std::snprintf(address.sun_path, sizeof address.sun_path, "/proc/self/fd/%d/%s",
                                   directory, name);
  // snprintf returns the length it needed without the terminating null, so a result equal to the
  // buffer size is already cut short.
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return false;
  }
  return true;
}

UniqueFd NewSocket() {
  return UniqueFd(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

const sockaddr* AsSockaddr(const sockaddr_un& address) {
  return reinterpret_cast<const sockaddr*>(&address);
}

}  // namespace

UniqueFd ListenAt(int directory, const char* name) {
  sockaddr_un address;
  if (!AddressAt(directory, name, address)) return {};
  UniqueFd listener = NewSocket();
  if (!listener) return {};
  // bind fails with EADDRINUSE on an existing name, even one left by a dead listener. A missing
  // entry is fine, so the result is ignored.
  unlinkat(directory, name, 0);
  if (bind(listener.Get(), AsSockaddr(address), sizeof address) != 0 ||
      listen(listener.Get(), kBacklog) != 0) {
    return {};
  }
  return listener;
}

UniqueFd ConnectAt(int directory, const char* name) {
  struct stat entry {};
  if (fstatat(directory, name, &entry, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISSOCK(entry.st_mode)) {
    errno = ENOENT;
    return {};
  }
  sockaddr_un address;
  if (!AddressAt(directory, name, address)) return {};
  UniqueFd connection = NewSocket();
  // A non-blocking Unix-domain connect finishes or fails at once; a full backlog gives EAGAIN.
  if (!connection || connect(connection.Get(), AsSockaddr(address), sizeof address) != 0) {
    return {};
  }
  if (!PeerOfThisUser(connection.Get())) {
    // A peer of another user leaves errno unset, so it is given here.
    errno = EACCES;
    return {};
  }
  return connection;
}

std::optional<pid_t> PeerOfThisUser(int socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer ||
      peer.uid != geteuid()) {
    return std::nullopt;
  }
  return peer.pid;
}

}  // namespace platform
