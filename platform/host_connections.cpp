#include "host_connections.h"

#include <sys/socket.h>

#include <cerrno>

#include "socket_at.h"

namespace platform {

UniqueFd AcceptFromThisUser(int listener, pid_t& pid) {
  for (;;) {
    UniqueFd connection(accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!connection) {
      // A host that gave up before it was taken is no host; anything else ends the taking.
      if (errno == ECONNABORTED || errno == EINTR) continue;
      return {};
    }
    if (const std::optional<pid_t> peer = PeerOfThisUser(connection.Get())) {
      pid = *peer;
      return connection;
    }
  }
}

}  // namespace platform
