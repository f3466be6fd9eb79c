/*
 * Publishes a device and plays the controller behind it, with at most one worker thread. Answering
 * from a table, the thread runs Serve: it takes bytes, Record cuts them into lines, Answer chooses
 * a reply and Perform sends it. Driven by the test, the caller takes and sends bytes itself, and
 * Begin starts a thread for one reply or a flood. The mutex guards the record of received bytes
 * and lines; stop_ tells the worker to end, and Unplug joins it before releasing the connections
 * and then the device.
 */
#include "scripted_controller.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "controller_ends.h"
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

// Clamped at zero and cut to whole milliseconds: 0.7 ms left gives 0.
std::chrono::milliseconds Left(Clock::time_point deadline) {
  return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()),
                  std::chrono::milliseconds(0));
}

// Throwing here means the constructors can dereference device_ in the initializers that follow.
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
// Without pieces, Perform has nothing to send and the line goes unanswered.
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
      ends_(std::make_unique<ControllerEnds>(*device_)),
      path_(device_->Path()),
      responders_(std::move(responders)),
      answered_(responders_.size(), 0) {
  // Started last, because Serve uses ends_, responders_ and answered_ from its first round.
  thread_ = std::thread([this] { Serve(); });
}

ScriptedController::ScriptedController(DrivenByTest, const std::string& name)
    : drivenByTest_(true),
      device_(PublishOrThrow(name)),
      ends_(std::make_unique<ControllerEnds>(*device_)),
      path_(device_->Path()) {}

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
  // The worker uses ends_ without a lock, so it must have ended before ends_ is reset; ends_ in
  // turn refers to the device and goes before it.
  EndThread();
  flooding_ = false;
  ends_.reset();
  device_.reset();
  unplugged_ = true;
}

bool ScriptedController::Send(std::string_view bytes) {
  RequireDrivenByTest("Send");
  return ends_ && ends_->Send(bytes, kGenerousBound);
}

bool ScriptedController::WaitConsumed(const std::atomic<bool>* stop) {
  RequireDrivenByTest("WaitConsumed");
  return AllRead(stop);
}

bool ScriptedController::AllSentRead() {
  RequireDrivenByTest("AllSentRead");
  // With the device gone nothing is owed, so this is true, whereas WaitConsumed returns false
  // then.
  return !ends_ || ends_->AllRead();
}

std::string ScriptedController::Receive(std::size_t count, std::chrono::milliseconds bound) {
  RequireDrivenByTest("Receive");
  const auto deadline = Clock::now() + bound;
  std::string received;
  while (ends_ && received.size() < count) {
    // Asks just for what is missing, so bytes beyond `count` stay in the connection for the next
    // call.
    received += ends_->TakeReceived(count - received.size());
    if (received.size() >= count || Clock::now() >= deadline) break;
    ends_->WaitForBytes(std::min(Left(deadline), std::chrono::milliseconds(20)));
  }
  // Recorded once at the end: Received and Lines do not show these bytes while the call is still
  // waiting.
  Record(received);
  return received;
}

std::string ScriptedController::TakePending() {
  RequireDrivenByTest("TakePending");
  std::string pending = ends_ ? ends_->TakeReceived() : std::string();
  Record(pending);
  return pending;
}

void ScriptedController::Play(Reply reply) {
  RequireDrivenByTest("Play");
  Begin([this, reply = std::move(reply)] { Perform(reply); });
}

void ScriptedController::StartFlood(std::string pattern) {
  RequireDrivenByTest("StartFlood");
  // The worker writes flooded_ and StopFlood reads it after the join, so it needs no lock.
  Begin([this, pattern = std::move(pattern)] { flooded_ = Flood(pattern); });
  flooding_ = true;
}

std::size_t ScriptedController::StopFlood() {
  RequireDrivenByTest("StopFlood");
  if (!flooding_) throw std::logic_error("StopFlood without a flood");
  EndThread();
  flooding_ = false;
  return flooded_;
}

void ScriptedController::Serve() {
  while (!stop_) {
    // The short bound lets the loop notice stop_ within about 20 ms when no host writes.
    ends_->WaitForBytes(std::chrono::milliseconds(20));
    for (const std::string& line : Record(ends_->TakeReceived(512))) {
      // After an unplugging reply ends_ is null, so the loop must not go round again.
      if (!Answer(line)) return;
    }
  }
}

std::vector<std::string> ScriptedController::Record(std::string_view bytes) {
  std::vector<std::string> complete;
  if (bytes.empty()) return complete;
  {
    std::lock_guard lock(mutex_);
    received_ += bytes;
    // Lines may span calls: with "AB" in partial_, the bytes "C\rD" complete the line "ABC" and
    // leave "D" in partial_.
    for (std::size_t end = bytes.find('\r'); end != std::string_view::npos;
         end = bytes.find('\r')) {
      partial_ += bytes.substr(0, end);
      lines_.push_back(partial_);
      complete.push_back(std::move(partial_));
      // A moved-from string has an unspecified value, so it is cleared before the next line builds
      // on it.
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
    // An entry without replies still claims its line; returning here also keeps size() - 1 below
    // from wrapping round.
    if (responder.replies.empty()) return true;
    // With two replies, successive matching lines get turns 0, 1, 1 and so on, as the count is
    // capped at the last index.
    const std::size_t turn = std::min(answered_[i]++, responder.replies.size() - 1);
    return Perform(responder.replies[turn]);
  }
  return true;
}

// The result tells whether the device is still there, not whether the reply went out: a stopped
// pause or a failed send also gives true.
bool ScriptedController::Perform(const Reply& reply) {
  if (!Pause(reply.delay)) return true;
  // Must come before the first piece: a host that reads the reply and writes straight away would
  // otherwise still get its line through.
  if (reply.unplugAfter) ends_->RefuseWrites();
  for (std::size_t i = 0; i < reply.pieces.size(); ++i) {
    // Waiting until the earlier piece is read keeps the two from arriving in a single read.
    if (i > 0 && !AllRead(nullptr)) return true;
    if (!ends_->Send(reply.pieces[i], kGenerousBound)) return true;
  }
  if (!reply.unplugAfter) return true;
  // The result is ignored, so the device goes even if the host has not read the reply within the
  // bound.
  AllRead(nullptr);
  ends_.reset();
  device_.reset();
  unplugged_ = true;
  return false;
}

bool ScriptedController::AllRead(const std::atomic<bool>* stop) {
  const auto deadline = Clock::now() + kGenerousBound;
  for (;;) {
    if (!ends_) return false;
    if (ends_->AllRead()) return true;
    if (stop_ || (stop != nullptr && *stop) || Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool ScriptedController::Pause(std::chrono::milliseconds pause) {
  const auto until = Clock::now() + pause;
  while (Clock::now() < until) {
    if (stop_) return false;
    // Sleeps in steps of up to 5 ms, so a long delay does not hold up EndThread.
    std::this_thread::sleep_for(
        std::min<Clock::duration>(until - Clock::now(), std::chrono::milliseconds(5)));
  }
  return true;
}

std::size_t ScriptedController::Flood(const std::string& pattern) {
  std::size_t sent = 0;
  // An empty pattern would make the remainder below divide by zero.
  while (!stop_ && !pattern.empty()) {
    // Resumes where a partial send stopped: with the pattern "abcd" and 6 bytes sent, the next
    // send starts at index 2 with "cd".
    const std::size_t at = sent % pattern.size();
    const std::optional<std::size_t> put = ends_->SendSome(std::string_view(pattern).substr(at));
    if (!put) {
      // No host yet, or none any more: wait a little for one, then look for the stop again.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    sent += *put;
    // The pipe is full: wait a little for the host, then look for the stop again.
    if (*put == 0) ends_->WaitForRoom(std::chrono::milliseconds(10));
  }
  return sent;
}

void ScriptedController::Begin(std::function<void()> work) {
  if (flooding_) throw std::logic_error("the controller is flooding");
  if (!ends_) throw std::logic_error("the device has gone");
  // Waits for an earlier Play to finish by itself, without setting stop_; assigning over a
  // joinable thread would terminate the program.
  if (thread_.joinable()) thread_.join();
  thread_ = std::thread(std::move(work));
}

void ScriptedController::EndThread() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  // Cleared after the join, so that work started later by Begin does not stop at once.
  stop_ = false;
}

void ScriptedController::RequireDrivenByTest(const char* member) const {
  if (!drivenByTest_) {
    throw std::logic_error(std::string(member) + " is for the controller that the test drives");
  }
}

}  // namespace test_support
