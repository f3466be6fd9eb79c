// An axis's three status registers read in full, the K450_STATUS_ flags they give and the
// text the panel shows for them.
#ifndef K450_AXIS_STATUS_H
#define K450_AXIS_STATUS_H

#include <cstdint>
#include <string>

namespace k450 {

struct AxisStatus {
  std::int32_t sb3 = 0;
  std::int16_t sb1 = 0;
  std::int16_t sb2 = 0;
  bool operator==(const AxisStatus&) const = default;
};

// The K450_STATUS_ bits of `status`.
std::int32_t StatusFlags(const AxisStatus& status);

// Whether SB1 says the axis moves (a move or an origin return).
bool MovingBySB1(std::int16_t sb1);

// The panel's text for the registers; empty where the panel keeps what it showed before.
std::string StatusTextOf(const AxisStatus& status);

// The flags of a limit sensor or a software limit.
inline constexpr std::int32_t kLimitFlags = 8 | 16 | 32 | 64;

}  // namespace k450

#endif
