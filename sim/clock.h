// Where the simulator's time comes from. Motion is worked out from the time at which a line
// is handled, so tests put a clock of their own in place of the steady one.
#ifndef SIM_CLOCK_H
#define SIM_CLOCK_H

#include <chrono>

namespace sim {

using TimePoint = std::chrono::steady_clock::time_point;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimePoint Now() const = 0;
};

class SteadyClock final : public Clock {
 public:
  TimePoint Now() const override { return std::chrono::steady_clock::now(); }
};

}  // namespace sim

#endif
