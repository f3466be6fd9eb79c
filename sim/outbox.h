// The bytes that are due to go out to the host, in order, each piece not before its time.
#ifndef SIM_OUTBOX_H
#define SIM_OUTBOX_H

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "clock.h"

namespace sim {

class Outbox {
 public:
  // Queues `bytes` to go out at `due` or later, after everything queued before.
  void Push(TimePoint due, std::string bytes);
  // Queues a flood of `count` bytes (FloodBytes) the same way. The flood is made as it
  // goes out, so a host that asks many times at once cannot make the outbox hold them
  // all.
  void PushFlood(TimePoint due, std::size_t count);

  bool Empty() const { return pieces_.empty(); }
  // The bytes waiting.
  std::size_t Size() const { return size_; }
  // When the next bytes are due; nothing when none wait.
  std::optional<TimePoint> NextDue() const;
  // When the last bytes queued are due; nothing when none wait.
  std::optional<TimePoint> LastDue() const;
  // The bytes that may go out at `now`: the rest of the first piece when it is due (of a
  // flood, its next part), else none. Later pieces wait until it has all gone, so a late
  // piece holds back the rest.
  std::string_view Due(TimePoint now) const;
  // `count` bytes of what Due() gave have gone out.
  void Sent(std::size_t count);
  // Everything waiting is dropped (the link went away).
  void Clear() {
    pieces_.clear();
    size_ = 0;
  }

 private:
  // `bytes`, then `flood` bytes of a flood; `sent` counts through both.
  struct Piece {
    TimePoint due;
    std::string bytes;
    std::size_t flood = 0;
    std::size_t sent = 0;
  };
  std::deque<Piece> pieces_;
  std::size_t size_ = 0;
};

}  // namespace sim

#endif
