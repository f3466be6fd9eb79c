/*
 * Keeps outgoing bytes in a queue of pieces. Push and PushFlood add at the back, joining the last
 * piece where the timing allows; Due shows what the front piece may send, and Sent must then
 * report how much really went. size_ follows the bytes still waiting.
 */
#include "outbox.h"

#include <algorithm>
#include <utility>

#include "flood.h"

namespace sim {

void Outbox::Push(TimePoint due, std::string bytes) {
  if (bytes.empty()) return;
  size_ += bytes.size();
  // Bytes that could go no sooner than the last piece go out with it (unless it ends in
  // a flood, which they follow).
  if (!pieces_.empty() && due <= pieces_.back().due && pieces_.back().flood == 0) {
    pieces_.back().bytes += bytes;
    return;
  }
  pieces_.push_back(Piece{due, std::move(bytes)});
}

void Outbox::PushFlood(TimePoint due, std::size_t count) {
  if (count == 0) return;
  size_ += count;
  if (!pieces_.empty() && due <= pieces_.back().due && pieces_.back().flood == 0) {
    // The flood becomes the tail of the last piece, which later pushes no longer join.
    pieces_.back().flood = count;
    return;
  }
  pieces_.push_back(Piece{due, {}, count});
}

std::optional<TimePoint> Outbox::NextDue() const {
  if (pieces_.empty()) return std::nullopt;
  return pieces_.front().due;
}

std::optional<TimePoint> Outbox::LastDue() const {
  if (pieces_.empty()) return std::nullopt;
  return pieces_.back().due;
}

std::string_view Outbox::Due(TimePoint now) const {
  if (pieces_.empty() || now < pieces_.front().due) return {};
  const Piece& first = pieces_.front();
  if (first.sent < first.bytes.size()) return std::string_view(first.bytes).substr(first.sent);
  // With 5 bytes, a flood of 10 and 7 sent, the flood is 2 bytes in and 8 remain.
  const std::size_t into = first.sent - first.bytes.size();
  return FloodSpan(into, first.flood - into);
}

void Outbox::Sent(std::size_t count) {
  size_ -= std::min(count, size_);
  while (count > 0 && !pieces_.empty()) {
    Piece& first = pieces_.front();
    const std::size_t left = first.bytes.size() + first.flood - first.sent;
    if (count < left) {
      // A partly sent piece stays in front, and Due goes on from here.
      first.sent += count;
      return;
    }
    count -= left;
    pieces_.pop_front();
  }
}

}  // namespace sim
