#include "host_replies.h"

namespace sim {

void HostReplies::KeptBack(TimePoint now) {
  if (readTimeout_ && !readEndsAt_) readEndsAt_ = now + *readTimeout_;
}

std::string HostReplies::TakeDue(TimePoint now) {
  std::string due;
  for (std::string_view piece = outbox_.Due(now); !piece.empty(); piece = outbox_.Due(now)) {
    due += piece;
    outbox_.Sent(piece.size());
  }
  if (!due.empty() && readEndsAt_) readEndsAt_ = now + *readTimeout_;
  return due;
}

bool HostReplies::ReadEnds(TimePoint now) {
  // Bytes still queued are the waiting read's to take; they restart its time when they go.
  if (!readEndsAt_ || now < *readEndsAt_ || !outbox_.Empty()) return false;
  readEndsAt_.reset();
  return true;
}

std::optional<TimePoint> HostReplies::Next() const {
  // The read cannot end before what is queued has gone, and that restarts its time.
  if (!outbox_.Empty()) return outbox_.NextDue();
  return readEndsAt_;
}

}  // namespace sim
