/*
 * Works the controller's ends of a published device's two pipes. With a table, the constructor's
 * thread runs Serve: bytes from the command pipe go through Record, which cuts them into lines,
 * and each line through Answer to Perform, which sends the pieces of the reply. When the test
 * drives, its own thread works the pipes, and Play and StartFlood put one job at a time on the
 * controller's thread through Begin. The record of bytes and lines is shared under the mutex; the
 * device has no lock, so Unplug ends the thread before it drops the device.
 */
#include "scripted_controller.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// Never negative, because poll takes a negative timeout as no limit. Less than a millisecond left
// gives 0.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

std::unique_ptr<platform::PublishedDevice> PublishOrThrow(const std::string& name) {
  std::string error;
  auto device = platform::PublishedDevice::Publish(stglink::kDeviceInterfaceClass, name, error);
  if (!device) throw std::runtime_error("cannot publish the device " + name + ": " + error);
  return device;
}

}  // namespace

Reply ReplyLine(const std::string& text) { return Whole(text + "\r"); }
Reply Whole(std::string bytes) { return Reply{{std::move(bytes)}}; }
Reply Split(std::vector<std::string> pieces) { return Reply{std::move(pieces)}; }
Reply Late(std::string bytes, std::chrono::milliseconds delay) {
  return Reply{{std::move(bytes)}, delay};
}
// With no pieces the send loop in Perform does nothing, but the line still uses up its turn in the
// table.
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
    : drivenByTest_(false),
      device_(PublishOrThrow(name)),
      path_(device_->Path()),
      responders_(std::move(responders)),
      answered_(responders_.size(), 0) {
  // Started in the body, once the members that Serve uses are initialised.
  thread_ = std::thread([this] { Serve(); });
}

ScriptedController::ScriptedController(DrivenByTest, const std::string& name)
    : drivenByTest_(true), device_(PublishOrThrow(name)), path_(device_->Path()) {}

ScriptedController::~ScriptedController() { Unplug(); }

int ScriptedController::CommandFd() const { return device_ ? device_->CommandFd() : -1; }

int ScriptedController::ReplyFd() const { return device_ ? device_->ReplyFd() : -1; }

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
  EndThread();
  flooding_ = false;
  device_.reset();
  unplugged_ = true;
}

bool ScriptedController::Send(std::string_view bytes) {
  RequireDrivenByTest("Send");
  return device_ && device_->Send(bytes, kGenerousBound);
}

bool ScriptedController::WaitConsumed(const std::atomic<bool>* stop) {
  RequireDrivenByTest("WaitConsumed");
  return AllRead(stop);
}

std::string ScriptedController::Receive(std::size_t count, std::chrono::milliseconds bound) {
  RequireDrivenByTest("Receive");
  const auto deadline = Clock::now() + bound;
  std::string received;
  while (device_ && received.size() < count) {
    char buffer[4096];
    const std::size_t want = std::min(sizeof buffer, count - received.size());
    const ssize_t got = read(device_->CommandFd(), buffer, want);
    if (got > 0) {
      received.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno != EAGAIN && errno != EINTR) break;
    // Checked only after a read brought nothing, so even a bound of zero takes what is already in
    // the pipe.
    if (Clock::now() >= deadline) break;
    pollfd entry{device_->CommandFd(), POLLIN, 0};
    poll(&entry, 1, MillisecondsLeft(deadline));
  }
  // Recorded on a timeout too, so that Received and Lines agree with what was taken off the pipe.
  Record(received);
  return received;
}

std::string ScriptedController::TakePending() {
  RequireDrivenByTest("TakePending");
  std::string pending = device_ ? device_->TakeReceived() : std::string();
  Record(pending);
  return pending;
}

std::string ScriptedController::TakeUnread() {
  RequireDrivenByTest("TakeUnread");
  return device_ ? device_->TakeUnread() : std::string();
}

void ScriptedController::Play(Reply reply) {
  RequireDrivenByTest("Play");
  Begin([this, reply = std::move(reply)] { Perform(reply); });
}

void ScriptedController::StartFlood(std::string pattern) {
  RequireDrivenByTest("StartFlood");
  Begin([this, pattern = std::move(pattern)] { flooded_ = Flood(pattern); });
  flooding_ = true;
}

std::size_t ScriptedController::StopFlood() {
  RequireDrivenByTest("StopFlood");
  if (!flooding_) throw std::logic_error("StopFlood without a flood");
  // The join comes before the count is read, since the flood stores it from its own thread as it
  // ends.
  EndThread();
  flooding_ = false;
  return flooded_;
}

void ScriptedController::Serve() {
  while (!stop_) {
    pollfd entry{device_->CommandFd(), POLLIN, 0};
    // The short timeout lets the loop see a stop while the host is silent.
    if (poll(&entry, 1, 20) <= 0) continue;
    char buffer[512];
    const ssize_t got = read(device_->CommandFd(), buffer, sizeof buffer);
    if (got <= 0) continue;
    for (const std::string& line : Record({buffer, static_cast<std::size_t>(got)})) {
      // The device has gone, so the loop must not touch it again; later lines of the same read
      // stay recorded but get no answer.
      if (!Answer(line)) return;
    }
  }
}

// An incomplete line is carried over to the next call: "AB\rC" completes "AB", and a following
// "D\r" completes "CD".
std::vector<std::string> ScriptedController::Record(std::string_view bytes) {
  std::vector<std::string> complete;
  if (bytes.empty()) return complete;
  {
    std::lock_guard lock(mutex_);
    received_ += bytes;
    for (std::size_t end = bytes.find('\r'); end != std::string_view::npos;
         end = bytes.find('\r')) {
      partial_ += bytes.substr(0, end);
      lines_.push_back(partial_);
      complete.push_back(std::move(partial_));
      partial_.clear();
      bytes.remove_prefix(end + 1);
    }
    partial_ += bytes;
  }
  lineCame_.notify_all();
  return complete;
}

bool ScriptedController::Answer(const std::string& line) {
  for (std::size_t i = 0; i < responders_.size(); ++i) {
    const Responder& responder = responders_[i];
    if (!Matches(responder, line)) continue;
    // Such an entry still claims the line, so later entries are not tried; it also keeps the
    // subtraction below from wrapping at zero.
    if (responder.replies.empty()) return true;
    // With two replies, successive lines get turns 0, 1, 1 and so on.
    const std::size_t turn = std::min(answered_[i]++, responder.replies.size() - 1);
    return Perform(responder.replies[turn]);
  }
  return true;
}

// False only when the device has been taken away. A stop or a failed send drops the rest of the
// reply and gives true, leaving Serve to look at the stop itself.
bool ScriptedController::Perform(const Reply& reply) {
  if (!Pause(reply.delay)) return true;
  // Filled before the first piece goes out: the host may write as soon as it has read the reply,
  // and filling later would leave that line room. Nothing empties the pipe meanwhile, since the
  // thread that reads it is busy here.
  if (reply.unplugAfter) FillCommandPipe();
  for (std::size_t i = 0; i < reply.pieces.size(); ++i) {
    if (i > 0 && !AllRead(nullptr)) return true;
    if (!device_->Send(reply.pieces[i], kGenerousBound)) return true;
  }
  if (!reply.unplugAfter) return true;
  // The result is not looked at: the device goes even if the host leaves the reply unread until
  // the bound.
  AllRead(nullptr);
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
  // A write of up to PIPE_BUF bytes to a non-blocking pipe goes whole or not at all, so the large
  // one can fail while a few bytes still fit.
  while (write(device_->CommandFd(), filler, 1) > 0) {
  }
}

bool ScriptedController::AllRead(const std::atomic<bool>* stop) {
  const auto deadline = Clock::now() + kGenerousBound;
  for (;;) {
    int unread = 0;
    if (!device_ || ioctl(device_->ReplyFd(), FIONREAD, &unread) != 0) return false;
    // Tested before the stop and the deadline, so a reply that has been read counts as read even
    // then.
    if (unread == 0) return true;
    if (stop_ || (stop != nullptr && *stop) || Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool ScriptedController::Pause(std::chrono::milliseconds pause) {
  const auto until = Clock::now() + pause;
  while (Clock::now() < until) {
    if (stop_) return false;
    // Sleeps at most 5 ms at a time, so that a long delay does not hold up EndThread.
    std::this_thread::sleep_for(
        std::min<Clock::duration>(until - Clock::now(), std::chrono::milliseconds(5)));
  }
  return true;
}

std::size_t ScriptedController::Flood(const std::string& pattern) {
  std::size_t sent = 0;
  while (!stop_ && !pattern.empty()) {
    // Resumes inside the pattern after a partial write: with "abc" and 4 bytes sent, the next
    // write starts at 1 and offers "bc".
    const std::size_t at = sent % pattern.size();
    const ssize_t put = write(device_->ReplyFd(), pattern.data() + at, pattern.size() - at);
    if (put > 0) {
      sent += static_cast<std::size_t>(put);
      continue;
    }
    if (put < 0 && errno != EAGAIN && errno != EINTR) break;
    // The pipe is full: wait a little for the host, then look for the stop again.
    pollfd entry{device_->ReplyFd(), POLLOUT, 0};
    poll(&entry, 1, 10);
  }
  return sent;
}

void ScriptedController::Begin(std::function<void()> work) {
  // Refused rather than waited for, as the join below sets no stop and the flood would go on.
  if (flooding_) throw std::logic_error("the controller is flooding");
  if (!device_) throw std::logic_error("the device has gone");
  // Lets an earlier reply play to its end; assigning over a joinable std::thread would terminate
  // the program.
  if (thread_.joinable()) thread_.join();
  thread_ = std::thread(std::move(work));
}

void ScriptedController::EndThread() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  // Cleared only after the join, so the old work is sure to see the stop and the next work does
  // not start out stopped.
  stop_ = false;
}

void ScriptedController::RequireDrivenByTest(const char* member) const {
  if (!drivenByTest_) {
    throw std::logic_error(std::string(member) + " is for the controller that the test drives");
  }
}

}  // namespace test_support
