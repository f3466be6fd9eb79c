/*
 * Plays the controller's end of the pipes inside the test process, while the two link functions
 * work the host's end through the library. Failures to publish or send throw; a receive or link
 * read that falls short returns the bytes it got.
 */
#include "scripted_peer.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "device_class.h"
#include "stglink.h"

namespace stglink_test {
namespace {

using Clock = std::chrono::steady_clock;

// Never negative, since poll takes a negative timeout as waiting forever; 0.4 ms left becomes 0, a
// poll that returns at once.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

ScriptedPeer::ScriptedPeer(const std::string& name) {
  std::string error;
  device_ = platform::PublishedDevice::Publish(stglink::kDeviceInterfaceClass, name, error);
  if (!device_) throw std::runtime_error("cannot publish " + name + ": " + error);
}

void ScriptedPeer::Send(std::string_view bytes) {
  if (!device_->Send(bytes, kGenerousBound)) throw std::runtime_error("peer write did not go");
}

std::string ScriptedPeer::Receive(std::size_t count, std::chrono::seconds bound) {
  const auto deadline = Clock::now() + bound;
  std::string received;
  while (received.size() < count) {
    char buffer[4096];
    // Never asks past `count`, so later bytes stay in the pipe for the next call.
    const std::size_t want = std::min(sizeof buffer, count - received.size());
    const ssize_t got = read(device_->CommandFd(), buffer, want);
    if (got > 0) {
      received.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    // EAGAIN, EINTR and a read of 0 bytes all mean trying again until the deadline; other errors
    // end the wait early.
    if (got < 0 && errno != EAGAIN && errno != EINTR) break;
    if (Clock::now() >= deadline) break;
    pollfd entry{device_->CommandFd(), POLLIN, 0};
    poll(&entry, 1, MillisecondsLeft(deadline));
  }
  return received;
}

std::string ScriptedPeer::Pending() { return device_->TakeReceived(); }

bool WriteThroughLink(std::string_view bytes) {
  STGLINK_DWORD written = 0;
  // A short write counts as failure even when the call itself succeeds.
  return USBDrv_Write(bytes.data(), static_cast<STGLINK_DWORD>(bytes.size()), &written) != 0 &&
         written == bytes.size();
}

std::string ReadThroughLink(std::size_t count) {
  std::string received;
  while (received.size() < count) {
    char buffer[256];
    const auto want = static_cast<STGLINK_DWORD>(std::min(sizeof buffer, count - received.size()));
    STGLINK_DWORD got = 0;
    if (USBDrv_Read(buffer, want, &got) == 0) break;
    received.append(buffer, got);
  }
  return received;
}

}  // namespace stglink_test
