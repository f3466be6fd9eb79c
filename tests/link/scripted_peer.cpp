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

std::string TakeAvailable(int fd) {
  std::string bytes;
  char buffer[512];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      bytes.append(buffer, static_cast<std::size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return bytes;  // EAGAIN: nothing more for now
    }
  }
}

}  // namespace

ScriptedPeer::ScriptedPeer() {
  std::string error;
  device_ = platform::PublishedDevice::Publish(stglink::kDeviceInterfaceClass, "K450-0", error);
  if (!device_) throw std::runtime_error("cannot publish the device: " + error);
}

bool ScriptedPeer::Send(const std::string& bytes) {
  const auto deadline = Clock::now() + kPeerBound;
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t put = write(device_->ReplyFd(), bytes.data() + sent, bytes.size() - sent);
    if (put > 0) {
      sent += static_cast<std::size_t>(put);
    } else if (put < 0 && errno != EAGAIN && errno != EINTR) {
      return false;
    } else if (Clock::now() >= deadline) {
      return false;
    } else {
      pollfd entry{device_->ReplyFd(), POLLOUT, 0};
      poll(&entry, 1, 20);
    }
  }
  return true;
}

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

std::string ScriptedPeer::TakeCommands() { return TakeAvailable(device_->CommandFd()); }

std::string ScriptedPeer::TakeUnread() { return TakeAvailable(device_->ReplyFd()); }

}  // namespace link_test
