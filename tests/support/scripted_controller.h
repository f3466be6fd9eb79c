// A controller for tests that answers with exact bytes. It publishes a device under the
// test's registry root and works in one of two ways:
// - from a table of responders: it takes the lines the host writes and answers each from
//   the table: whole, split into pieces, late, or never; it can take the device away after
//   a reply;
// - driven by the test: it reads and answers nothing by itself. The test takes what the
//   host wrote, sends exact bytes to the host that connected last when it chooses, sets one
//   reply or a flood going on the controller's own thread, and asks whether the host has
//   read everything sent.
// Either way it records every byte and every line it received, in order.
#ifndef TESTS_SUPPORT_SCRIPTED_CONTROLLER_H
#define TESTS_SUPPORT_SCRIPTED_CONTROLLER_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "generous_bound.h"

namespace platform {
class PublishedDevice;
}

namespace test_support {

class ControllerEnds;

// One reply: its bytes exactly as they go out (a carriage return only where written).
struct Reply {
  std::vector<std::string> pieces;     // each sent once the host has read the one before
  std::chrono::milliseconds delay{0};  // before the first piece
  // The controller takes no more lines from the moment it answers (the host's writes fail
  // from then on), and the device goes once the host has read the whole reply: the host's
  // next line cannot be sent, however soon it follows.
  bool unplugAfter = false;
};

// The line `text` and its carriage return, at once.
Reply ReplyLine(const std::string& text);
// These bytes at once.
Reply Whole(std::string bytes);
// These pieces, each once the one before has been read.
Reply Split(std::vector<std::string> pieces);
// These bytes after `delay`.
Reply Late(std::string bytes, std::chrono::milliseconds delay);
// Nothing at all.
Reply Never();
// `reply`, and then the device is taken away once the host has read it.
Reply ThenUnplug(Reply reply);

// Which lines one entry of the table answers, and with what: the first line it matches
// gets the first reply, the next the second, and every line after the last reply gets the
// last again. The first entry that matches a line answers it; a line that none matches
// gets no reply.
struct Responder {
  enum class Match { kLine, kPrefix, kAnyLine };
  Match match;
  std::string text;
  std::vector<Reply> replies;
};

Responder ForLine(std::string line, std::vector<Reply> replies);
Responder ForPrefix(std::string prefix, std::vector<Reply> replies);
Responder ForAnyLine(std::vector<Reply> replies);

// Chooses the controller that the test drives by hand.
struct DrivenByTest {};
inline constexpr DrivenByTest kDrivenByTest{};

class ScriptedController {
 public:
  // Publishes the device `name` and starts answering; throws when it cannot publish.
  explicit ScriptedController(std::vector<Responder> responders,
                              const std::string& name = "K450_0001");
  // Publishes the device `name` for the test to drive; throws when it cannot publish.
  explicit ScriptedController(DrivenByTest, const std::string& name = "K450_0001");
  ScriptedController(const ScriptedController&) = delete;
  ScriptedController& operator=(const ScriptedController&) = delete;
  // Stops answering and takes the device away.
  ~ScriptedController();

  // The device path, as the host's discovery reports it.
  const std::string& Path() const { return path_; }
  // The device directory's entry `file` (a pipe's socket or the presence file).
  std::string FileInDevice(const char* file) const { return path_ + "/" + file; }

  // Every byte received so far (driven by the test: every byte the test has taken).
  std::string Received();
  // Every line received so far (the bytes before each carriage return), in order.
  std::vector<std::string> Lines();
  // Waits until `count` lines have come; false when the bound passes first.
  bool WaitForLines(std::size_t count, std::chrono::milliseconds bound = kGenerousBound);

  // Stops answering and takes the device away: the host's transfers fail from then on.
  void Unplug();
  // True once the device has been taken away, by Unplug or after a reply.
  bool Unplugged() const { return unplugged_; }

  // Only for the controller that the test drives; answering from a table, these throw
  // std::logic_error. While a reply plays or a flood runs, the reply pipe is theirs.

  // Puts all of `bytes` on the pipe the host reads; false at once when no host has it open,
  // and when the bytes do not fit in time.
  [[nodiscard]] bool Send(std::string_view bytes);
  // Waits until the host has read everything sent; false when `stop` is set, the device
  // goes or the bound passes first.
  bool WaitConsumed(const std::atomic<bool>* stop = nullptr);
  // Whether the host has read everything sent, without waiting.
  bool AllSentRead();
  // Waits until `count` bytes have come from the host or the bound passes; returns what came.
  std::string Receive(std::size_t count, std::chrono::milliseconds bound = kGenerousBound);
  // What the host has written and the controller has not taken yet, taken without waiting.
  std::string TakePending();

  // Sends `reply` on the controller's own thread, as if it answered a line, once what was
  // set going before has ended (a flood must be stopped first).
  void Play(Reply reply);
  // Writes `pattern` again and again on the controller's own thread, as fast as the host
  // that connected last reads (once one has), until StopFlood or Unplug.
  void StartFlood(std::string pattern);
  // Ends the flood; returns how many bytes went out: that many of the endless repetition.
  std::size_t StopFlood();

 private:
  void Serve();
  // Appends what came from the host to the record; returns the lines it completed.
  std::vector<std::string> Record(std::string_view bytes);
  // Answers one line; false when the device has been taken away.
  bool Answer(const std::string& line);
  bool Perform(const Reply& reply);
  // Waits until the host has read everything sent, or the bound passes, or the stop comes
  // (from `stop` or from the controller's own).
  bool AllRead(const std::atomic<bool>* stop);
  // Waits for `pause` unless the stop comes first; false then.
  bool Pause(std::chrono::milliseconds pause);
  std::size_t Flood(const std::string& pattern);
  // Runs `work` on the controller's own thread once what ran there before has ended.
  void Begin(std::function<void()> work);
  // Stops what runs on the controller's own thread and waits for it to end.
  void EndThread();
  void RequireDrivenByTest(const char* member) const;

  const bool drivenByTest_;
  std::unique_ptr<platform::PublishedDevice> device_;
  std::unique_ptr<ControllerEnds> ends_;  // of the hosts' connections to `device_`
  std::string path_;
  std::vector<Responder> responders_;
  std::vector<std::size_t> answered_;  // lines each responder has answered
  std::mutex mutex_;
  std::condition_variable lineCame_;
  std::string received_;
  std::vector<std::string> lines_;
  std::string partial_;  // bytes of a line whose carriage return has not come
  std::atomic<bool> stop_{false};
  std::atomic<bool> unplugged_{false};
  bool flooding_ = false;
  std::size_t flooded_ = 0;  // bytes the last flood sent
  std::thread thread_;
};

}  // namespace test_support

#endif
