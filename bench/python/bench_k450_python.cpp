// bench_k450_python: axis X's position read through the Python package k450 (x.position, in
// a child python3, timed there around the call) against the same call through libk450's C
// interface from C++ (k450_position), against a real k450sim, in one run: what the package
// adds (ctypes, its checks, the exception machinery it sets up). One program holds the
// controller at a time, so each benchmark opens it for its own runs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "interleaved_runs.h"
#include "k450.h"
#include "median_ratio_reporter.h"
#include "python_probe.h"
#include "sim_process.h"

namespace {

constexpr double kTargetRatio = 1.2;
constexpr int kRepetitions = 20;

std::unique_ptr<bench_python::PythonProbe> probe;

void BM_PositionThroughK450(benchmark::State& state) {
  std::int32_t handle = 0;
  if (k450_open(&handle) != K450_OK) {
    state.SkipWithError("the controller could not be opened");
    return;
  }
  std::int32_t position = 1;
  for (auto _ : state) {
    if (k450_position(handle, 1, &position) != K450_OK) {
      state.SkipWithError("the position could not be read");
      break;
    }
  }
  k450_close(handle);
  if (!state.error_occurred() && position != 0) state.SkipWithError("unexpected position");
}

void BM_PositionThroughPython(benchmark::State& state) {
  if (probe->Ask("open") != "ok") {
    state.SkipWithError("the package could not open the controller");
    return;
  }
  for (auto _ : state) {
    const std::string nanoseconds = probe->Ask("time");
    char* end = nullptr;
    const double value = std::strtod(nanoseconds.c_str(), &end);
    if (nanoseconds.empty() || *end != '\0') {
      state.SkipWithError(("the probe answered: " + nanoseconds).c_str());
      break;
    }
    state.SetIterationTime(value * 1e-9);
  }
  if (probe->Ask("close") != "ok" && !state.error_occurred()) {
    state.SkipWithError("the package could not close the controller");
  }
}

BENCHMARK(BM_PositionThroughPython)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PositionThroughK450)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!bench_link::InitializeInterleaved(argc, argv)) return 1;
  try {
    test_support::PrivateRoot root;
    test_support::SimProcess sim(K450SIM_PATH, {"--reply-delay", "0"});
    if (!sim.Ready()) throw std::runtime_error("k450sim did not become ready");
    probe = std::make_unique<bench_python::PythonProbe>(PYTHON3_PATH, PROBE_PATH, PACKAGE_PATH);
    bench_link::MedianRatioReporter reporter("BM_PositionThroughPython", "BM_PositionThroughK450",
                                             kTargetRatio);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    probe.reset();
  } catch (const std::exception& e) {
    std::cerr << "bench_k450_python: " << e.what() << "\n";
    return 1;
  }
  benchmark::Shutdown();
  return 0;
}
