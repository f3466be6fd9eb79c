/*
 * Plays the device's end of the connection: it publishes a device, writes reply bytes for the host
 * and takes back what the host wrote or left unread. WaitConsumed polls the reply pipe until it is
 * empty, so a caller can hold the next piece until the last one was read. Flood writes without
 * such waits until it is stopped.
 */
#include "scripted_peer.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

#include "device_class.h"

namespace link_test {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

ScriptedPeer::ScriptedPeer() {
  std::string error;
  device_ = platform::PublishedDevice::Publish(stglink::kDeviceInterfaceClass, "K450-0", error);
  if (!device_) throw std::runtime_error("cannot publish the device: " + error);
}

bool ScriptedPeer::Send(const std::string& bytes) { return device_->Send(bytes, kPeerBound); }

bool ScriptedPeer::WaitConsumed(const std::atomic<bool>* stop) {
  const auto deadline = Clock::now() + kPeerBound;
  for (;;) {
    int unread = 0;
    if (ioctl(device_->ReplyFd(), FIONREAD, &unread) != 0) return false;
    if (unread == 0) return true;
    if ((stop != nullptr && stop->load()) || Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::size_t ScriptedPeer::Flood(const std::string& pattern, const std::atomic<bool>& stop) {
  std::size_t sent = 0;
  while (!stop.load() && !pattern.empty()) {
    // A write may be partial, so the position comes from the running total: after 70 bytes of a
    // 26-byte pattern the next write starts at offset 18.
    const std::size_t at = sent % pattern.size();
    const ssize_t put = write(device_->ReplyFd(), pattern.data() + at, pattern.size() - at);
    if (put > 0) {
      sent += static_cast<std::size_t>(put);
      continue;
    }
    if (put < 0 && errno != EAGAIN && errno != EINTR) break;
    // The pipe is full: wait a little for the host, then look at `stop` again.
    pollfd entry{device_->ReplyFd(), POLLOUT, 0};
    poll(&entry, 1, 10);
  }
  return sent;
}

std::string ScriptedPeer::TakeCommands() { return device_->TakeReceived(); }

std::string ScriptedPeer::TakeUnread() { return device_->TakeUnread(); }

}  // namespace link_test
