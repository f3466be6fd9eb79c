// The twelve origin-return methods ("Memsw0 k"). Each ends on the origin sensor, at place 0,
// where the position count becomes 0. They differ in the direction of the search for the
// sensor, in where the search starts, and in how the sensor is finally approached:
//
//   k   search    first                  then
//   1   CW        -                      stop on the sensor
//   2   CCW       -                      stop on the sensor
//   3   CW        -                      back off CCW, approach again CW at L
//   4   CCW       -                      back off CW, approach again CCW at L
//   5   CW        -                      run on past it CW, come back CCW at L
//   6   CCW       -                      run on past it CCW, come back CW at L
//   7   CW        run to the CCW end     stop on the sensor
//   8   CCW       run to the CW end      stop on the sensor
//   9   CW        run to the CCW end     back off CCW, approach again CW at L
//  10   CCW       run to the CW end      back off CW, approach again CCW at L
//  11   CW        run to the CCW end     run on past it CW, come back CCW at L
//  12   CCW       run to the CW end      run on past it CCW, come back CW at L
//
// Runs go with the axis's profile (L, R, F); "at L" is a run at the initial speed
// throughout. Backing off and running on cover kBackOff pulses, less where the travel ends
// sooner. A search that starts with the sensor behind the axis runs on to the end of the
// travel, turns there, passes the sensor by kBackOff and comes back to it, so the sensor is
// always found moving in the search direction. Software limits do not apply.
#ifndef SIM_ORIGIN_RETURN_H
#define SIM_ORIGIN_RETURN_H

#include <cstdint>
#include <vector>

#include "axis_setup.h"
#include "motion.h"
#include "speed_profile.h"

namespace sim {

inline constexpr int kOriginMethods = 12;
inline constexpr std::int64_t kBackOff = 100;

// The legs of origin-return `method` (1 to 12) for an axis at `place` within `travel`.
std::vector<Leg> PlanOriginReturn(int method, std::int64_t place, const TravelRange& travel,
                                  const SpeedProfile& profile);

}  // namespace sim

#endif
