/*
 * Plays a device with one canned answer. The constructor publishes the device and then starts a
 * thread in Serve, which gathers the host's bytes and sends the reply after the first carriage
 * return. The mutex guards the gathered bytes against Received on the test's thread, and the
 * atomic stop flag ends the loop.
 */
#include "scripted_controller.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

#include "device_class.h"

namespace forms_test {

ScriptedController::ScriptedController(std::string reply) : reply_(std::move(reply)) {
  std::string error;
  device_ = platform::PublishedDevice::Publish(stglink::kDeviceInterfaceClass, "K450_0001", error);
  if (!device_) throw std::runtime_error("cannot publish the device: " + error);
  thread_ = std::thread([this] { Serve(); });
}

ScriptedController::~ScriptedController() {
  stop_ = true;
  thread_.join();
}

std::string ScriptedController::Received() {
  std::lock_guard lock(mutex_);
  return received_;
}

void ScriptedController::Serve() {
  bool answered = false;
  for (;;) {
    pollfd entry{device_->CommandFd(), POLLIN, 0};
    // The 20 ms timeout lets the loop notice stop_, which is looked at when no input is waiting.
    const int ready = poll(&entry, 1, 20);
    if (ready <= 0) {
      if (stop_) return;
      continue;
    }
    char buffer[512];
    const ssize_t got = read(device_->CommandFd(), buffer, sizeof buffer);
    if (got <= 0) continue;
    bool lineEnded = false;
    {
      std::lock_guard lock(mutex_);
      received_.append(buffer, static_cast<std::size_t>(got));
      lineEnded = received_.find('\r') != std::string::npos;
    }
    if (lineEnded && !answered) {
      answered = true;
      // Sent outside the lock, so Received need not wait for the reply to go out.
      device_->Send(reply_, std::chrono::seconds(10));
    }
  }
}

}  // namespace forms_test
