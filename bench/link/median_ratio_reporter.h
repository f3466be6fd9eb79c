// The console report, and at its end the median of one benchmark over another's.
#ifndef BENCH_LINK_MEDIAN_RATIO_REPORTER_H
#define BENCH_LINK_MEDIAN_RATIO_REPORTER_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench_link {

class MedianRatioReporter : public benchmark::ConsoleReporter {
 public:
  // Reports the median real time of `measured` over that of `floor`, and whether it keeps
  // within `target`.
  MedianRatioReporter(std::string measured, std::string floor, double target);

  void ReportRuns(const std::vector<Run>& reports) override;
  void Finalize() override;

  // The ratio, or 0 when either median is missing.
  double Ratio() const;

 private:
  std::string measured_;
  std::string floor_;
  double target_;
  std::map<std::string, double> medians_;  // function name to real time per iteration, in us
};

}  // namespace bench_link

#endif
