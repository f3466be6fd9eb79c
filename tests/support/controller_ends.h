// The controller's ends of the hosts' connections to a published device, for tests that
// move exact bytes: what the hosts write is taken without being answered, and bytes go to
// the host that came last. Usable from several threads at once. The connections stay open
// until the object goes (those of hosts that went too), so a descriptor that one thread waits
// on is never closed under it.
#ifndef TESTS_SUPPORT_CONTROLLER_ENDS_H
#define TESTS_SUPPORT_CONTROLLER_ENDS_H

#include <chrono>
#include <cstddef>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host_connections.h"

namespace test_support {

class ControllerEnds {
 public:
  // `device` must outlive the object.
  explicit ControllerEnds(const platform::PublishedDevice& device) : device_(device) {}
  ControllerEnds(const ControllerEnds&) = delete;
  ControllerEnds& operator=(const ControllerEnds&) = delete;
  // Closes every connection: the hosts' transfers fail from then on.
  ~ControllerEnds() = default;

  // Puts as much of `bytes` as there is room for on the connection of the host that came
  // last (of those still connected to PIPE01), without waiting: how many went, or nothing
  // when there is no such host or it has gone.
  std::optional<std::size_t> SendSome(std::string_view bytes);
  // Puts all of `bytes` there, waiting for room up to `bound`; false when there is no host
  // or the bytes did not all go in time.
  bool Send(std::string_view bytes, std::chrono::milliseconds bound);
  // Waits up to `bound` for room on that connection.
  void WaitForRoom(std::chrono::milliseconds bound);
  // Whether that host has read everything sent to it; true when there is no host.
  bool AllRead();

  // Up to `most` bytes of what the hosts have written (the host that came first, first),
  // taken without waiting.
  std::string TakeReceived(std::size_t most = std::numeric_limits<std::size_t>::max());
  // Waits up to `bound` for bytes from a host or a host's new connection.
  void WaitForBytes(std::chrono::milliseconds bound);

  // From now on every host's writes fail, as on a device whose input has stopped.
  void RefuseWrites();

 private:
  struct Host {
    platform::HostEnds ends;
    bool ended = false;  // all it wrote is taken, and it writes no more
  };
  // Takes the new connections and puts the hosts that have gone aside. Under the lock.
  void Update();
  Host* Latest();

  const platform::PublishedDevice& device_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Host>> hosts_;  // still connected, in the order they came
  std::vector<std::unique_ptr<Host>> gone_;   // what they wrote is still to be taken
  bool refusing_ = false;
};

}  // namespace test_support

#endif
