// A controller for tests that answers with exact bytes: it publishes a device under the
// test's registry root, takes the lines the host writes, and answers each from a table of
// responders: whole, split into pieces, late, or never; it can take the device away after
// a reply. It records every byte and every line it received, in order.
#ifndef TESTS_SUPPORT_SCRIPTED_CONTROLLER_H
#define TESTS_SUPPORT_SCRIPTED_CONTROLLER_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {
class PublishedDevice;
}

namespace test_support {

// How long any wait of the controller or of a test on it may take before it gives up.
inline constexpr std::chrono::milliseconds kControllerBound{20000};

// One reply: its bytes exactly as they go out (a carriage return only where written).
struct Reply {
  std::vector<std::string> pieces;     // each sent once the host has read the one before
  std::chrono::milliseconds delay{0};  // before the first piece
  // The controller takes no more lines from the moment it answers (its input fills up), and
  // the device goes once the host has read the whole reply: the host's next line cannot be
  // sent, however soon it follows.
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

class ScriptedController {
 public:
  // Publishes the device `name` and starts answering; throws when it cannot publish.
  explicit ScriptedController(std::vector<Responder> responders,
                              const std::string& name = "K450_0001");
  ScriptedController(const ScriptedController&) = delete;
  ScriptedController& operator=(const ScriptedController&) = delete;
  // Stops answering and takes the device away.
  ~ScriptedController();

  // Every byte received so far.
  std::string Received();
  // Every line received so far (the bytes before each carriage return), in order.
  std::vector<std::string> Lines();
  // Waits until `count` lines have come; false when the bound passes first.
  bool WaitForLines(std::size_t count, std::chrono::milliseconds bound = kControllerBound);

  // Stops answering and takes the device away: the host's transfers fail from then on.
  void Unplug();
  // True once the device has been taken away, by Unplug or after a reply.
  bool Unplugged() const { return unplugged_; }

 private:
  void Serve();
  // Answers one line; false when the device has been taken away.
  bool Answer(const std::string& line);
  bool Perform(const Reply& reply);
  // Fills the pipe of the host's lines, so that the next one finds no room and waits.
  void FillCommandPipe();
  // Waits until the host has read everything sent, or the bound passes or the stop comes.
  bool WaitConsumed();
  // Waits for `pause` unless the stop comes first; false then.
  bool Pause(std::chrono::milliseconds pause);

  std::unique_ptr<platform::PublishedDevice> device_;
  std::vector<Responder> responders_;
  std::vector<std::size_t> answered_;  // lines each responder has answered
  std::mutex mutex_;
  std::condition_variable lineCame_;
  std::string received_;
  std::vector<std::string> lines_;
  std::string partial_;  // bytes of a line whose carriage return has not come
  std::atomic<bool> stop_{false};
  std::atomic<bool> unplugged_{false};
  std::thread thread_;
};

}  // namespace test_support

#endif
