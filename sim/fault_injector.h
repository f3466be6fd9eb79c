// Stands between the controller and the device: hands the lines that arrive to the line
// server and queues its replies to go out, each shaped by the first fault that is on for
// it (late, cut into bytes, replaced, dropped), or tells the device to vanish.
#ifndef SIM_FAULT_INJECTOR_H
#define SIM_FAULT_INJECTOR_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clock.h"
#include "faults.h"
#include "line_server.h"
#include "outbox.h"
#include "session_log.h"

namespace sim {

// The kinds of the replies that the line `text` asks for, in their order, and the kinds of
// the line as a whole: what the rules' kinds are matched against. What the controller will
// not read counts as a command.
struct LineKinds {
  std::vector<LineKind> replies;
  unsigned line = kCommandLine;
};
LineKinds KindsOf(std::string_view text);

class FaultInjector {
 public:
  // `server` and `log` must outlive the injector. Replies that no fault shapes go out
  // `replyDelay` after their query came.
  FaultInjector(LineServer& server, SessionLog& log, std::vector<FaultRule> rules,
                std::chrono::nanoseconds replyDelay);

  // The device is to be withdrawn now, and published again after `backAfter` if given.
  struct Withdrawal {
    std::optional<std::chrono::milliseconds> backAfter;
  };

  // Takes the bytes that arrived at `now`, handles each line that they complete and queues
  // what goes out for it in `outbox`. When a line finds a vanish fault on, that line and
  // the rest of the bytes are lost and the withdrawal is given; what the outbox holds is
  // then the device's to drop.
  std::optional<Withdrawal> Take(std::string_view bytes, TimePoint now, Outbox& outbox);
  // The same for the lines that the caller has cut from one host's bytes itself.
  std::optional<Withdrawal> TakeLines(const std::vector<ReceivedLine>& lines, TimePoint now,
                                      Outbox& outbox);

  // The device has been published again: noted in the log, and the part of a line that
  // came before it went is forgotten.
  void Returned();

  // A host has closed its connections, and the `dropped` bytes of replies that waited for it
  // have been dropped: noted in the log when there were any.
  void HostGone(std::size_t dropped);

  // Lines received so far, the lost ones included.
  std::uint64_t Lines() const { return lines_; }
  // Replies that a silent fault has kept back so far.
  std::uint64_t Silenced() const { return silenced_; }

 private:
  // The first rule that is on for a reply of kind `kind` (vanish rules: for a line of kinds
  // `kind`), counted as used; nullptr when none is.
  const FaultRule* Pick(unsigned kind, bool vanish);
  void Queue(const std::string& reply, LineKind kind, TimePoint now, Outbox& outbox);

  LineServer& server_;
  SessionLog& log_;
  std::vector<FaultRule> rules_;
  std::vector<std::uint64_t> used_;
  std::chrono::nanoseconds replyDelay_;
  std::uint64_t lines_ = 0;
  std::uint64_t silenced_ = 0;
};

}  // namespace sim

#endif
