// The controller's ends of the hosts' connections to a published device, one pair per host.
//
// A connection is taken only from a process of this user. It is paired with the other one of
// its host: the library connects to PIPE01 and then to PIPE00, so a new connection belongs to
// the oldest host of the same process that has none to that pipe yet, or begins a new host.
#ifndef PLATFORM_HOST_CONNECTIONS_H
#define PLATFORM_HOST_CONNECTIONS_H

#include <sys/types.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "device_publisher.h"
#include "unique_fd.h"

namespace platform {

// One host's connections, as the controller holds them; either may not have come yet.
// The ends close in the reverse of their order here: PIPE00 first, so that once a read of
// the host finds the device gone, so does every write of its.
struct HostEnds {
  pid_t pid = 0;      // the host's process
  UniqueFd replies;   // to PIPE01: what the host reads
  UniqueFd commands;  // to PIPE00: what the host writes
};

// The next connection waiting on the listening socket `listener`, non-blocking, with its
// peer's process in `pid`; connections of other users' processes are closed unanswered. No
// descriptor when none waits.
UniqueFd AcceptFromThisUser(int listener, pid_t& pid);

// Takes every connection waiting on the device's listeners into `hosts` (`Host` holds its
// connections as `HostEnds ends`; `newHost()` makes one), the hosts in the order they came.
// PIPE01's are taken first, so that a host's connection to PIPE00 finds its connection to
// PIPE01 taken.
template <typename Host, typename NewHost>
void AcceptHosts(const PublishedDevice& device, std::vector<std::unique_ptr<Host>>& hosts,
                 const NewHost& newHost) {
  for (const bool replies : {true, false}) {
    const int listener = replies ? device.ReplyListener() : device.CommandListener();
    pid_t pid = 0;
    for (UniqueFd connection = AcceptFromThisUser(listener, pid); connection;
         connection = AcceptFromThisUser(listener, pid)) {
      auto host = std::find_if(hosts.begin(), hosts.end(), [&](const std::unique_ptr<Host>& h) {
        return h->ends.pid == pid && !(replies ? h->ends.replies : h->ends.commands);
      });
      if (host == hosts.end()) {
        hosts.push_back(newHost());
        host = std::prev(hosts.end());
        (*host)->ends.pid = pid;
      }
      (replies ? (*host)->ends.replies : (*host)->ends.commands) = std::move(connection);
    }
  }
}

}  // namespace platform

#endif
