/*
 * Models one axis as a function of the time passed in, with no clock or thread of its own. place_
 * is where the current motion began, or where the axis rests; motion_ adds what has been moved
 * since. Settle folds a finished motion into place_, so methods run it before they rely on
 * motion_. Counts are places shifted by countOffset_, which a preset or a finished origin return
 * changes without moving the axis.
 */
#include "axis.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "origin_return.h"

namespace sim {

// At place 1000 with count 200 the offset is -800. The count is widened first, so that the
// subtraction is not done in 32 bits.
Axis::Axis(const AxisSetup& setup)
    : setup_(setup), place_(setup.place), countOffset_(std::int64_t{setup.count} - setup.place) {}

void Axis::Settle(TimePoint now) {
  if (!motion_ || !motion_->OverAt(now)) return;
  // Added before the offset is taken, which must come from the final place.
  place_ += motion_->MovedInAll();
  if (originReturn_) countOffset_ = -place_;  // on the origin: the count is 0
  motion_.reset();
  originReturn_ = false;
}

std::int64_t Axis::PlaceAt(TimePoint now) const {
  return motion_ ? place_ + motion_->MovedAt(now) : place_;
}

bool Axis::Moving(TimePoint now) {
  Settle(now);
  return motion_.has_value();
}

std::int32_t Axis::Sb3() const { return setup_.selectable ? sb3::kSelectable : 0; }

std::int32_t Axis::Sb1(TimePoint now) {
  // Sb2 settles the axis, so it has to run before motion_ is read below; otherwise a finished move
  // would still show as running.
  const std::int32_t causes = Sb2(now);
  std::int32_t value = 0;
  if (motion_) value |= originReturn_ ? sb1::kOriginReturn : sb1::kMoving;
  if ((causes & sb2::kStageNotConnected) != 0) value |= sb1::kLimitOrStageError;
  if ((causes & (sb2::kCwSoftwareLimit | sb2::kCcwSoftwareLimit)) != 0) {
    value |= sb1::kSoftwareLimit;
  }
  return value;
}

std::int32_t Axis::Sb2(TimePoint now) {
  Settle(now);
  const std::int64_t place = PlaceAt(now);
  const std::int64_t count = CountAt(now);
  std::int32_t value = 0;
  // An unconnected stage shows both limits at once, wherever the axis stands.
  if (!setup_.connected || place >= setup_.travel.cwEnd) value |= sb2::kCwLimit;
  if (!setup_.connected || place <= setup_.travel.ccwEnd) value |= sb2::kCcwLimit;
  // Software limits are compared with the count, not the place, so a preset shifts them against
  // the travel.
  if (setup_.cwSoftLimit && count >= *setup_.cwSoftLimit) value |= sb2::kCwSoftwareLimit;
  if (setup_.ccwSoftLimit && count <= *setup_.ccwSoftLimit) value |= sb2::kCcwSoftwareLimit;
  return value;
}

std::int32_t Axis::PositionCount(TimePoint now) {
  Settle(now);
  // Wraps to 32 bits: a count of 2147483648 reads as -2147483648.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(CountAt(now)));
}

std::string Axis::Preset(std::int32_t count, TimePoint now) {
  Settle(now);
  if (motion_) return "no preset while the axis moves";
  countOffset_ = std::int64_t{count} - place_;
  return "";
}

std::string Axis::Start(sim::Move move, TimePoint now) {
  Settle(now);
  if (!setup_.selectable) return "the axis cannot be selected";
  if (!setup_.connected) return "the stage is not connected";
  if (motion_) return "the axis is moving";
  if (move == Move::kCw) return StartRun(1, now);
  if (move == Move::kCcw) return StartRun(-1, now);
  std::vector<Leg> legs = PlanOriginReturn(originMethod_, place_, setup_.travel, profile_);
  motion_.emplace(now, std::move(legs));
  // Set before Settle, which zeroes the count only when it sees this flag.
  originReturn_ = true;
  Settle(now);  // already on the origin: done at once
  return "";
}

std::string Axis::StartRun(int direction, TimePoint now) {
  const bool cw = direction > 0;
  // Start has settled the axis and refused a moving one, so place_ is the present place.
  const std::int64_t count = place_ + countOffset_;
  // Room before the first limit in the direction of the move.
  std::int64_t room = cw ? setup_.travel.cwEnd - place_ : place_ - setup_.travel.ccwEnd;
  if (room <= 0) return cw ? "the axis stands on its CW limit" : "the axis stands on its CCW limit";
  const std::optional<std::int64_t>& soft = cw ? setup_.cwSoftLimit : setup_.ccwSoftLimit;
  if (soft) {
    const std::int64_t softRoom = cw ? *soft - count : count - *soft;
    if (softRoom <= 0) {
      return cw ? "the axis stands on its CW software limit"
                : "the axis stands on its CCW software limit";
    }
    // The nearer limit wins: with 100 pulses left to cwEnd and 40 to the software limit, the room
    // is 40.
    room = std::min(room, softRoom);
  }
  // Tested after the limits, so even a move of no pulses is refused at a limit.
  if (pulses_ == 0) return "";
  motion_.emplace(now, std::vector<Leg>{MakeLeg(direction, profile_, pulses_, room)});
  originReturn_ = false;
  return "";
}

void Axis::Stop(TimePoint now) {
  Settle(now);
  if (!motion_) return;
  // Read while motion_ still exists. A stopped origin return leaves countOffset_ as it was, so the
  // count is not zeroed.
  place_ = PlaceAt(now);
  motion_.reset();
  originReturn_ = false;
}

}  // namespace sim
