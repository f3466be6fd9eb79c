// The rounding the panel asks for, worked out by the C library: std::nearbyint in the
// default rounding mode goes to the nearest integer and halfway cases to the even one.
// Values beyond the type give its nearest limit, NaN gives 0.
#ifndef FUZZ_ROUNDING_REFERENCE_H
#define FUZZ_ROUNDING_REFERENCE_H

#include <cmath>
#include <limits>

namespace fuzz {

template <typename Integer>
Integer NearbyIntWithinLimits(double value) {
  if (std::isnan(value)) return 0;
  constexpr auto kLowest = std::numeric_limits<Integer>::min();
  constexpr auto kHighest = std::numeric_limits<Integer>::max();
  const double nearest = std::nearbyint(value);
  if (nearest < static_cast<double>(kLowest)) return kLowest;
  if (nearest > static_cast<double>(kHighest)) return kHighest;
  return static_cast<Integer>(nearest);
}

}  // namespace fuzz

#endif
