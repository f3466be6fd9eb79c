#include "scripted_controller.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

#include "device_class.h"
#include "device_publisher.h"

namespace test_support {
namespace {

using Clock = std::chrono::steady_clock;

bool Matches(const Responder& responder, const std::string& line) {
  switch (responder.match) {
    case Responder::Match::kLine:
      return line == responder.text;
    case Responder::Match::kPrefix:
      return line.starts_with(responder.text);
    case Responder::Match::kAnyLine:
      return true;
  }
  return false;
}

}  // namespace

Reply ReplyLine(const std::string& text) { return Whole(text + "\r"); }
Reply Whole(std::string bytes) { return Reply{{std::move(bytes)}}; }
Reply Split(std::vector<std::string> pieces) { return Reply{std::move(pieces)}; }
Reply Late(std::string bytes, std::chrono::milliseconds delay) {
  return Reply{{std::move(bytes)}, delay};
}
Reply Never() { return Reply{}; }
Reply ThenUnplug(Reply reply) {
  reply.unplugAfter = true;
  return reply;
}

Responder ForLine(std::string line, std::vector<Reply> replies) {
  return {Responder::Match::kLine, std::move(line), std::move(replies)};
}
Responder ForPrefix(std::string prefix, std::vector<Reply> replies) {
  return {Responder::Match::kPrefix, std::move(prefix), std::move(replies)};
}
Responder ForAnyLine(std::vector<Reply> replies) {
  return {Responder::Match::kAnyLine, {}, std::move(replies)};
}

ScriptedController::ScriptedController(std::vector<Responder> responders, const std::string& name)
    : responders_(std::move(responders)), answered_(responders_.size(), 0) {
  std::string error;
  device_ = platform::PublishedDevice::Publish(stglink::kDeviceInterfaceClass, name, error);
  if (!device_) throw std::runtime_error("cannot publish the device: " + error);
  thread_ = std::thread([this] { Serve(); });
}

ScriptedController::~ScriptedController() { Unplug(); }

std::string ScriptedController::Received() {
  std::lock_guard lock(mutex_);
  return received_;
}

std::vector<std::string> ScriptedController::Lines() {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool ScriptedController::WaitForLines(std::size_t count, std::chrono::milliseconds bound) {
  std::unique_lock lock(mutex_);
  return lineCame_.wait_for(lock, bound, [&] { return lines_.size() >= count; });
}

void ScriptedController::Unplug() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  device_.reset();
  unplugged_ = true;
}

void ScriptedController::Serve() {
  while (!stop_) {
    pollfd entry{device_->CommandFd(), POLLIN, 0};
    if (poll(&entry, 1, 20) <= 0) continue;
    char buffer[512];
    const ssize_t got = read(device_->CommandFd(), buffer, sizeof buffer);
    if (got <= 0) continue;
    std::vector<std::string> complete;
    {
      std::lock_guard lock(mutex_);
      for (ssize_t i = 0; i < got; ++i) {
        received_ += buffer[i];
        if (buffer[i] != '\r') {
          partial_ += buffer[i];
          continue;
        }
        lines_.push_back(partial_);
        complete.push_back(std::move(partial_));
        partial_.clear();
      }
    }
    lineCame_.notify_all();
    for (const std::string& line : complete) {
      if (!Answer(line)) return;
    }
  }
}

bool ScriptedController::Answer(const std::string& line) {
  for (std::size_t i = 0; i < responders_.size(); ++i) {
    const Responder& responder = responders_[i];
    if (!Matches(responder, line)) continue;
    if (responder.replies.empty()) return true;
    const std::size_t turn = std::min(answered_[i]++, responder.replies.size() - 1);
    return Perform(responder.replies[turn]);
  }
  return true;
}

bool ScriptedController::Perform(const Reply& reply) {
  if (!Pause(reply.delay)) return true;
  if (reply.unplugAfter) FillCommandPipe();
  for (std::size_t i = 0; i < reply.pieces.size(); ++i) {
    if (i > 0 && !WaitConsumed()) return true;
    if (!device_->Send(reply.pieces[i], kControllerBound)) return true;
  }
  if (!reply.unplugAfter) return true;
  WaitConsumed();
  device_.reset();
  unplugged_ = true;
  return false;
}

void ScriptedController::FillCommandPipe() {
  // Both ends are open for reading and writing; a pipe that takes no single byte more is
  // full for any line.
  const char filler[4096] = {};
  while (write(device_->CommandFd(), filler, sizeof filler) > 0) {
  }
  while (write(device_->CommandFd(), filler, 1) > 0) {
  }
}

bool ScriptedController::WaitConsumed() {
  const auto deadline = Clock::now() + kControllerBound;
  for (;;) {
    int unread = 0;
    if (ioctl(device_->ReplyFd(), FIONREAD, &unread) != 0) return false;
    if (unread == 0) return true;
    if (stop_ || Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool ScriptedController::Pause(std::chrono::milliseconds pause) {
  const auto until = Clock::now() + pause;
  while (Clock::now() < until) {
    if (stop_) return false;
    std::this_thread::sleep_for(
        std::min<Clock::duration>(until - Clock::now(), std::chrono::milliseconds(5)));
  }
  return true;
}

}  // namespace test_support
