#include "axis.h"

namespace sim {

Axis::Axis(const AxisSetup& setup)
    : setup_(setup), place_(setup.place), countOffset_(std::int64_t{setup.count} - setup.place) {}

std::int32_t Axis::Sb3() const { return setup_.selectable ? sb3::kSelectable : 0; }

std::int32_t Axis::Sb1(TimePoint now) {
  const std::int32_t causes = Sb2(now);
  std::int32_t value = 0;
  if ((causes & sb2::kStageNotConnected) != 0) value |= sb1::kLimitOrStageError;
  if ((causes & (sb2::kCwSoftwareLimit | sb2::kCcwSoftwareLimit)) != 0) {
    value |= sb1::kSoftwareLimit;
  }
  return value;
}

std::int32_t Axis::Sb2(TimePoint) {
  std::int32_t value = 0;
  if (!setup_.connected || place_ >= setup_.travel.cwEnd) value |= sb2::kCwLimit;
  if (!setup_.connected || place_ <= setup_.travel.ccwEnd) value |= sb2::kCcwLimit;
  if (setup_.cwSoftLimit && Count() >= *setup_.cwSoftLimit) value |= sb2::kCwSoftwareLimit;
  if (setup_.ccwSoftLimit && Count() <= *setup_.ccwSoftLimit) value |= sb2::kCcwSoftwareLimit;
  return value;
}

std::int32_t Axis::PositionCount(TimePoint) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(Count()));
}

void Axis::Preset(std::int32_t count, TimePoint) { countOffset_ = std::int64_t{count} - place_; }

}  // namespace sim
