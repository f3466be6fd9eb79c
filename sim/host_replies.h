// What the simulator owes one host: the replies on their way to it, each due at its time,
// and, once a reply is kept back, the end of the read that waits for it after the driver's
// read time-out.
//
// The simulator sees none of the host's reads; it counts one waiting read for each query.
// A reply kept back so leaves the host with one read more than replies to come: that read
// takes the next bytes that come for the host, if any, and the driver ends it once its
// time-out passes with none on their way.
#ifndef SIM_HOST_REPLIES_H
#define SIM_HOST_REPLIES_H

#include <chrono>
#include <optional>
#include <string>

#include "clock.h"
#include "outbox.h"

namespace sim {

class HostReplies {
 public:
  // `readTimeout`: how long a read waits for a reply kept back before the driver ends it;
  // none where the host's reads end on their own, and no read is ended here.
  explicit HostReplies(std::optional<std::chrono::milliseconds> readTimeout)
      : readTimeout_(readTimeout) {}

  // Where the replies to the host's lines are queued.
  Outbox& Queue() { return outbox_; }

  // A reply to a line that came at `now` is kept back. A read already waiting for one keeps
  // its time; nothing to do without a read time-out.
  void KeptBack(TimePoint now);

  // Takes the bytes that are due at `now` out of the queue, in order. While a kept-back
  // reply leaves a read waiting, the read that takes them ends and the next one waits from
  // `now`.
  std::string TakeDue(TimePoint now);

  // Whether the waiting read is to be ended at `now`: its time-out has passed and nothing is
  // on its way. True once for each read.
  bool ReadEnds(TimePoint now);

  // When TakeDue or ReadEnds next has something to do; nothing while neither will.
  std::optional<TimePoint> Next() const;

 private:
  Outbox outbox_;
  std::optional<std::chrono::milliseconds> readTimeout_;
  std::optional<TimePoint> readEndsAt_;  // while a read waits for a reply kept back
};

}  // namespace sim

#endif
