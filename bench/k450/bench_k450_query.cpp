// bench_k450_query: one query and its reply through libk450's C interface (k450_query)
// against a real k450sim, and the same bytes through STGLINK's own functions on the same
// open connection, in one run: what the library adds to an exchange (its checks, the handle,
// the exchange lock, the framing and the copy into the caller's buffer).
#include <benchmark/benchmark.h>

#include <cstring>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include "interleaved_runs.h"
#include "k450.h"
#include "link_exchange.h"
#include "median_ratio_reporter.h"
#include "sim_process.h"

namespace {

const char* const kQuery = "Axis1:Position?";
const std::string kQueryBytes = std::string(kQuery) + "\r";
// What k450sim answers for an axis at its start.
const std::string kReply = "0";
constexpr double kTargetRatio = 1.05;
constexpr int kRepetitions = 20;

std::int32_t handle = 0;

void BM_QueryThroughK450(benchmark::State& state) {
  char reply[K450_TEXT_SIZE] = {};
  for (auto _ : state) {
    if (k450_query(handle, kQuery, reply, sizeof reply) != K450_OK) {
      state.SkipWithError("the query failed");
      break;
    }
  }
  if (!state.error_occurred() && kReply != reply) state.SkipWithError("unexpected reply");
}

void BM_QueryThroughStglink(benchmark::State& state) {
  std::string reply;
  reply.reserve(256);
  for (auto _ : state) {
    if (!test_support::Exchange(kQueryBytes, reply)) {
      state.SkipWithError("the exchange failed");
      break;
    }
  }
  if (!state.error_occurred() && reply != kReply + "\r") state.SkipWithError("unexpected reply");
}

BENCHMARK(BM_QueryThroughK450)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryThroughStglink)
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
    // The library binds the libstglink.so this program is linked with: one connection, which
    // both benchmarks use.
    if (k450_open(&handle) != K450_OK) {
      char detail[K450_TEXT_SIZE] = {};
      k450_last_detail(detail, sizeof detail);
      std::cerr << "bench_k450_query: cannot open " << sim.DevicePath() << ": " << detail << "\n";
      return 1;
    }
    bench_link::MedianRatioReporter reporter("BM_QueryThroughK450", "BM_QueryThroughStglink",
                                             kTargetRatio);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    k450_close(handle);
  } catch (const std::exception& e) {
    std::cerr << "bench_k450_query: " << e.what() << "\n";
    return 1;
  }
  benchmark::Shutdown();
  return 0;
}
