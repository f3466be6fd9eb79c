#include "scripted_peer.h"

#include <sys/ioctl.h>
#include <unistd.h>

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

std::string ScriptedPeer::TakeCommands() { return device_->TakeReceived(); }

std::string ScriptedPeer::TakeUnread() { return device_->TakeUnread(); }

}  // namespace link_test
