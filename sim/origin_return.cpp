/*
 * Plans an origin return as a list of legs. PlanOriginReturn splits the method number into search
 * direction, starting end and finish, then drives a Planner that tracks the place reached so far.
 * Each GoTo measures from that place, so the order of the calls is the order of the movement.
 */
#include "origin_return.h"

#include <algorithm>

namespace sim {
namespace {

enum class Finish { kStop, kBackOffAndReturn, kRunOnAndReturn };

class Planner {
 public:
  Planner(std::int64_t place, const TravelRange& travel, const SpeedProfile& profile)
      : place_(place), travel_(travel), fast_(profile) {
    const double slow = std::min(profile.initial, profile.driving);
    slow_ = SpeedProfile{slow, profile.rate, slow};
  }

  void Go(int direction, std::int64_t pulses, bool slow = false) {
    // A move of no length adds no leg, so method 1 at place 0 gives an empty plan.
    if (pulses <= 0) return;
    legs_.push_back(MakeLeg(direction, slow ? slow_ : fast_, pulses, pulses));
    place_ += direction * pulses;
  }
  void GoTo(std::int64_t place, bool slow = false) {
    Go(place >= place_ ? 1 : -1, place >= place_ ? place - place_ : place_ - place, slow);
  }
  // The end of the travel in `direction`.
  std::int64_t End(int direction) const { return direction > 0 ? travel_.cwEnd : travel_.ccwEnd; }
  // How far the axis can go from the origin in `direction`, up to kBackOff.
  std::int64_t Room(int direction) const {
    return std::min(kBackOff,
                    direction > 0 ? std::int64_t{travel_.cwEnd} : -std::int64_t{travel_.ccwEnd});
  }
  std::int64_t Place() const { return place_; }
  std::vector<Leg> Legs() && { return std::move(legs_); }

 private:
  std::int64_t place_;
  TravelRange travel_;
  SpeedProfile fast_;
  SpeedProfile slow_;
  std::vector<Leg> legs_;
};

}  // namespace

std::vector<Leg> PlanOriginReturn(int method, std::int64_t place, const TravelRange& travel,
                                  const SpeedProfile& profile) {
  const int index = std::clamp(method, 1, kOriginMethods) - 1;
  const int search = index % 2 == 0 ? 1 : -1;
  const bool fromTheEnd = index >= 6;
  // The cast relies on the order of Finish. Method 10 has index 9: odd, so it searches CCW; at
  // least 6, so it starts from the CW end; 9 / 2 % 3 = 1, so it backs off and returns.
  const auto finish = static_cast<Finish>((index / 2) % 3);

  Planner plan(place, travel, profile);
  if (fromTheEnd) plan.GoTo(plan.End(-search));
  // From place 500 a CW search gives -500, so the axis runs to the CW end, then to -100 if the
  // travel reaches that far.
  if (search * (0 - plan.Place()) < 0) {  // the sensor lies behind
    plan.GoTo(plan.End(search));
    plan.GoTo(-search * plan.Room(-search));
  }
  plan.GoTo(0);
  switch (finish) {
    case Finish::kStop:
      break;
    case Finish::kBackOffAndReturn:
      plan.GoTo(-search * plan.Room(-search));
      plan.GoTo(0, true);
      break;
    case Finish::kRunOnAndReturn:
      plan.GoTo(search * plan.Room(search));
      plan.GoTo(0, true);
      break;
  }
  return std::move(plan).Legs();
}

}  // namespace sim
