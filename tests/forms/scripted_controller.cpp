#include "scripted_controller.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

#include "device_class.h"

namespace forms_test {

namespace {

// Writes all of `bytes` to the non-blocking reply pipe, waiting for room a bounded time.
void WriteAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (sent < bytes.size() && std::chrono::steady_clock::now() < deadline) {
    const ssize_t put = write(fd, bytes.data() + sent, bytes.size() - sent);
    if (put > 0) {
      sent += static_cast<std::size_t>(put);
    } else if (put < 0 && errno != EAGAIN && errno != EINTR) {
      return;
    } else {
      pollfd entry{fd, POLLOUT, 0};
      poll(&entry, 1, 20);
    }
  }
}

}  // namespace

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
      WriteAll(device_->ReplyFd(), reply_);
    }
  }
}

}  // namespace forms_test
