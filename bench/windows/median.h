// The median of a run's samples, for the self-timing benchmarks under Wine.
#ifndef BENCH_WINDOWS_MEDIAN_H
#define BENCH_WINDOWS_MEDIAN_H

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench_wine {

// The middle value, or the mean of the two middle values; `values` must not be empty.
inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace bench_wine

#endif
