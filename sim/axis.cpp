#include "axis.h"

namespace sim {

std::int32_t Axis::Sb3() const { return sb3::kSelectable; }

std::int32_t Axis::Sb1(TimePoint) { return 0; }

std::int32_t Axis::Sb2(TimePoint) { return 0; }

std::int32_t Axis::PositionCount(TimePoint) { return static_cast<std::int32_t>(count_); }

void Axis::Preset(std::int32_t count, TimePoint) { count_ = count; }

}  // namespace sim
