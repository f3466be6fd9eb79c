// A clock that stands still until the test moves it.
#ifndef TESTS_SIM_FAKE_CLOCK_H
#define TESTS_SIM_FAKE_CLOCK_H

#include <chrono>

#include "clock.h"

namespace sim_test {

class FakeClock final : public sim::Clock {
 public:
  sim::TimePoint Now() const override { return now_; }
  void Advance(std::chrono::nanoseconds span) { now_ += span; }

 private:
  sim::TimePoint now_ = sim::TimePoint{} + std::chrono::hours(1);
};

}  // namespace sim_test

#endif
