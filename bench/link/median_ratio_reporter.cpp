/*
 * Prints the usual console table while picking out the median of each benchmark, then ends with
 * the ratio of two of them. ReportRuns fills medians_ as results arrive, and Finalize reads it
 * through Ratio once the runs are over.
 */
#include "median_ratio_reporter.h"

#include <ostream>
#include <utility>

namespace bench_link {

MedianRatioReporter::MedianRatioReporter(std::string measured, std::string floor, double target)
    : benchmark::ConsoleReporter(OO_Tabular),
      measured_(std::move(measured)),
      floor_(std::move(floor)),
      target_(target) {}

void MedianRatioReporter::ReportRuns(const std::vector<Run>& reports) {
  for (const Run& run : reports) {
    if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median" || run.error_occurred) {
      continue;
    }
    // The adjusted time is in the run's own unit: 0.5 ms is divided by 1e3 to give 0.0005 s,
    // stored as 500 us.
    const double seconds =
        run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    medians_[run.run_name.function_name] = seconds * 1e6;
  }
  benchmark::ConsoleReporter::ReportRuns(reports);
}

double MedianRatioReporter::Ratio() const {
  const auto measured = medians_.find(measured_);
  const auto floor = medians_.find(floor_);
  if (measured == medians_.end() || floor == medians_.end() || floor->second <= 0) return 0;
  return measured->second / floor->second;
}

void MedianRatioReporter::Finalize() {
  std::ostream& out = GetOutputStream();
  const double ratio = Ratio();
  // A nonzero ratio proves that both medians are in the map, so the at() calls below cannot throw.
  if (ratio == 0) {
    out << "\nratio: not available (a median is missing)\n";
    return;
  }
  out << "\nmedian " << measured_ << ": " << medians_.at(measured_) << " us\n"
      << "median " << floor_ << ": " << medians_.at(floor_) << " us\n"
      << "ratio: " << ratio << " (target " << target_ << ", "
      << (ratio <= target_ ? "met" : "missed") << ")\n";
}

}  // namespace bench_link
