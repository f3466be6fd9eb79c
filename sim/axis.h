// One simulated axis: its stage, its status registers, its position count, its drive
// settings and its motion. Motion is worked out from the time given when the axis is asked,
// so an axis does nothing between two questions.
#ifndef SIM_AXIS_H
#define SIM_AXIS_H

#include <cstdint>
#include <optional>
#include <string>

#include "axis_command.h"
#include "axis_setup.h"
#include "clock.h"
#include "motion.h"
#include "speed_profile.h"

namespace sim {

// Bits of the status registers.
namespace sb3 {
inline constexpr std::int32_t kSelectable = 1 << 0;
}  // namespace sb3
namespace sb1 {
inline constexpr std::int32_t kLimitOrStageError = 1 << 1;  // cause in SB2 bits 0 and 1
inline constexpr std::int32_t kSoftwareLimit = 1 << 2;      // cause in SB2 bits 2 and 3
inline constexpr std::int32_t kOriginReturn = 1 << 4;       // moving to the origin
inline constexpr std::int32_t kMoving = 1 << 6;             // moving otherwise
}  // namespace sb1
namespace sb2 {
inline constexpr std::int32_t kCwLimit = 1 << 0;
inline constexpr std::int32_t kCcwLimit = 1 << 1;
inline constexpr std::int32_t kStageNotConnected = kCwLimit | kCcwLimit;
inline constexpr std::int32_t kCwSoftwareLimit = 1 << 2;
inline constexpr std::int32_t kCcwSoftwareLimit = 1 << 3;
}  // namespace sb2

class Axis {
 public:
  explicit Axis(const AxisSetup& setup = {});

  std::int32_t Sb3() const;
  // SB1 and SB2 at `now`.
  std::int32_t Sb1(TimePoint now);
  std::int32_t Sb2(TimePoint now);
  // The position count at `now`: a 32-bit counter, which wraps past its ends.
  std::int32_t PositionCount(TimePoint now);
  bool Moving(TimePoint now);

  // Sets the position count; the axis stays where it is. Why not, or empty.
  std::string Preset(std::int32_t count, TimePoint now);

  // Settings for the moves to come.
  SpeedProfile& Profile() { return profile_; }
  void SetPulses(std::int64_t pulses) { pulses_ = pulses; }
  void SetOriginMethod(int method) { originMethod_ = method; }

  // Starts a move of the set pulses CW or CCW, or an origin return by the set method, at
  // `now`. A move stops early, at once, where it reaches an end of the travel or a software
  // limit. Why the axis does not start, or empty.
  std::string Start(Move move, TimePoint now);
  // Stops at once where the axis is at `now`; an origin return stopped sets no count.
  void Stop(TimePoint now);

 private:
  // Folds a motion that is over by `now` into the place.
  void Settle(TimePoint now);
  std::int64_t PlaceAt(TimePoint now) const;
  std::int64_t CountAt(TimePoint now) const { return PlaceAt(now) + countOffset_; }
  std::string StartRun(int direction, TimePoint now);

  AxisSetup setup_;
  std::int64_t place_;
  // The position count is the place plus this.
  std::int64_t countOffset_;
  SpeedProfile profile_;
  std::int64_t pulses_ = 0;
  int originMethod_ = 1;
  std::optional<Motion> motion_;
  bool originReturn_ = false;
};

}  // namespace sim

#endif
