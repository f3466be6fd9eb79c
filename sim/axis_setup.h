// How an axis stands when the simulator starts: its stage, its travel, its limits and its
// position.
#ifndef SIM_AXIS_SETUP_H
#define SIM_AXIS_SETUP_H

#include <cstdint>
#include <optional>

namespace sim {

// Places along an axis are in pulses from its origin sensor, CW positive.
struct TravelRange {
  // The ends, where the CCW and the CW limit sensors sit; the origin lies between them.
  std::int32_t ccwEnd = -100000;
  std::int32_t cwEnd = 100000;
};

struct AxisSetup {
  // SB3 bit 0: the axis can be selected.
  bool selectable = true;
  // The stage is connected; without it both limit sensors read active and nothing moves.
  bool connected = true;
  TravelRange travel;
  // Software limits on the position count, where set.
  std::optional<std::int64_t> ccwSoftLimit;
  std::optional<std::int64_t> cwSoftLimit;
  // Where the axis stands, within the travel range, and its position count.
  std::int32_t place = 0;
  std::int32_t count = 0;
};

}  // namespace sim

#endif
