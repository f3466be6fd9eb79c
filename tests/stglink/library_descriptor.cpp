/*
 * Finds this process's sockets by walking /proc/self/fd and matching each peer's address, and
 * peeks at what one has queued.
 */
#include "library_descriptor.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <filesystem>

namespace stglink_test {

std::vector<int> LibraryDescriptorsOf(const std::string& pipe) {
  std::vector<int> found;
  const std::string ending = "/" + pipe;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int fd = std::stoi(entry.path().filename().string());
    sockaddr_un peer{};
    socklen_t size = sizeof peer;
    // A controller's end carries the address its listener was bound to; a host's end none.
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0 ||
        peer.sun_family != AF_UNIX || size <= sizeof peer.sun_family) {
      // Plain files, unconnected sockets and the walk's own directory descriptor fail getpeername
      // and are passed over here.
      continue;
    }
    if (std::string(peer.sun_path).ends_with(ending)) found.push_back(fd);
  }
  return found;
}

std::string Unread(int fd) {
  std::string bytes(65536, '\0');
  const ssize_t got = recv(fd, bytes.data(), bytes.size(), MSG_PEEK | MSG_DONTWAIT);
  // An empty queue, a closed peer and an error all give an empty string; beyond 65536 bytes the
  // rest is not shown.
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return bytes;
}

}  // namespace stglink_test
