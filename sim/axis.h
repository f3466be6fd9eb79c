// One simulated axis: its status registers and its position count.
#ifndef SIM_AXIS_H
#define SIM_AXIS_H

#include <cstdint>

#include "clock.h"

namespace sim {

// Bits of the status registers.
namespace sb3 {
inline constexpr std::int32_t kSelectable = 1 << 0;
}  // namespace sb3

class Axis {
 public:
  // SB3: bit 0 while the axis can be selected.
  std::int32_t Sb3() const;
  // SB1 and SB2 at `now`.
  std::int32_t Sb1(TimePoint now);
  std::int32_t Sb2(TimePoint now);
  // The position count at `now`.
  std::int32_t PositionCount(TimePoint now);

  // Sets the position count; the axis stays where it is.
  void Preset(std::int32_t count, TimePoint now);

 private:
  std::int64_t count_ = 0;
};

}  // namespace sim

#endif
