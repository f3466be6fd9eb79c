// A controller published in the test's own process: the test reads the bytes the host
// writes and writes the bytes the host reads, exactly as it chooses.
#ifndef TESTS_STGLINK_SCRIPTED_PEER_H
#define TESTS_STGLINK_SCRIPTED_PEER_H

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <string_view>

#include "device_publisher.h"

namespace stglink_test {

inline constexpr std::chrono::seconds kGenerousBound{20};

class ScriptedPeer {
 public:
  // Publishes the device `name` under the current registry root; throws when it cannot.
  explicit ScriptedPeer(const std::string& name);

  const std::string& Path() const { return device_->Path(); }
  // The controller's ends of the pipes: what the host writes, and what it reads.
  int CommandFd() const { return device_->CommandFd(); }
  int ReplyFd() const { return device_->ReplyFd(); }
  // The device directory's entry `file` (a pipe or the presence file).
  std::string FileInDevice(const char* file) const { return Path() + "/" + file; }

  // Puts all of `bytes` on the pipe the host reads; throws when they do not fit in time.
  void Send(std::string_view bytes);
  // Waits until `count` bytes have come from the host or the bound passes; returns what came.
  std::string Receive(std::size_t count, std::chrono::seconds bound = kGenerousBound);
  // What the host has written so far, without waiting.
  std::string Pending();

  // Takes the device away, as when the controller is unplugged.
  void Unpublish() { device_.reset(); }

 private:
  std::unique_ptr<platform::PublishedDevice> device_;
};

// The library's side of a transfer: every byte of `bytes` through USBDrv_Write.
bool WriteThroughLink(std::string_view bytes);
// Reads through USBDrv_Read until `count` bytes came or a read fails; returns what came.
std::string ReadThroughLink(std::size_t count);

// The result of a call running on another thread, waited for up to the generous bound. A
// call that has not ended by then hangs; it cannot be abandoned safely, so the test process
// ends at once with `what` as its report.
template <typename Result>
Result WaitWithinBound(std::future<Result>& pending, const char* what) {
  if (pending.wait_for(kGenerousBound) != std::future_status::ready) {
    std::fprintf(stderr, "%s\n", what);
    std::_Exit(EXIT_FAILURE);
  }
  return pending.get();
}

}  // namespace stglink_test

#endif
