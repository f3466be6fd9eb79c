// One simulated axis: its stage, its status registers, its position count and its drive
// settings.
#ifndef SIM_AXIS_H
#define SIM_AXIS_H

#include <cstdint>

#include "axis_setup.h"
#include "clock.h"

namespace sim {

// Bits of the status registers.
namespace sb3 {
inline constexpr std::int32_t kSelectable = 1 << 0;
}  // namespace sb3
namespace sb1 {
inline constexpr std::int32_t kLimitOrStageError = 1 << 1;  // cause in SB2 bits 0 and 1
inline constexpr std::int32_t kSoftwareLimit = 1 << 2;      // cause in SB2 bits 2 and 3
inline constexpr std::int32_t kOriginReturn = 1 << 4;
inline constexpr std::int32_t kMoving = 1 << 6;
}  // namespace sb1
namespace sb2 {
inline constexpr std::int32_t kCwLimit = 1 << 0;
inline constexpr std::int32_t kCcwLimit = 1 << 1;
inline constexpr std::int32_t kStageNotConnected = kCwLimit | kCcwLimit;
inline constexpr std::int32_t kCwSoftwareLimit = 1 << 2;
inline constexpr std::int32_t kCcwSoftwareLimit = 1 << 3;
}  // namespace sb2

// The drive profile of the next move.
struct SpeedProfile {
  double initial = 100;   // L: pulses per second at the start and the end of a move
  double rate = 10;       // R: milliseconds to speed up from L to F, and to slow down again
  double driving = 1000;  // F: pulses per second in between
  bool operator==(const SpeedProfile&) const = default;
};

class Axis {
 public:
  explicit Axis(const AxisSetup& setup = {});

  std::int32_t Sb3() const;
  // SB1 and SB2 at `now`.
  std::int32_t Sb1(TimePoint now);
  std::int32_t Sb2(TimePoint now);
  // The position count at `now`: a 32-bit counter, which wraps past its ends.
  std::int32_t PositionCount(TimePoint now);

  // Sets the position count; the axis stays where it is.
  void Preset(std::int32_t count, TimePoint now);

  // Settings for the moves to come.
  SpeedProfile& Profile() { return profile_; }
  void SetPulses(std::int64_t pulses) { pulses_ = pulses; }
  void SetOriginMethod(int method) { originMethod_ = method; }

 private:
  std::int64_t Count() const { return place_ + countOffset_; }

  AxisSetup setup_;
  std::int64_t place_;
  // The position count is the place plus this.
  std::int64_t countOffset_;
  SpeedProfile profile_;
  std::int64_t pulses_ = 0;
  int originMethod_ = 1;
};

}  // namespace sim

#endif
