// bench_link_roundtrip: the identity query and its reply through STGLINK against a real
// k450sim, and the same bytes over a bare pair of FIFOs between two processes with nothing
// in between, the floor that the link is held to.
#include <benchmark/benchmark.h>

#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "fifo_echo.h"
#include "interleaved_runs.h"
#include "link_exchange.h"
#include "median_ratio_reporter.h"
#include "sim_process.h"
#include "stglink.h"

namespace {

const std::string kQuery = "*IDN?\r";
// What k450sim answers by default.
const std::string kReply = "VELTRA,K450,SIM,1.0\r";
constexpr double kTargetRatio = 1.3;
constexpr int kRepetitions = 20;

bench_link::FifoEcho* floorPeer = nullptr;

// One write of the query, then reads in pieces of up to 256 bytes until the carriage return.
bool AskThroughStglink(std::string& reply) { return test_support::Exchange(kQuery, reply); }

template <typename Ask>
void RunQueries(benchmark::State& state, Ask ask) {
  std::string reply;
  reply.reserve(256);
  for (auto _ : state) {
    if (!ask(reply)) {
      state.SkipWithError("the exchange failed");
      break;
    }
  }
  if (!state.error_occurred() && reply != kReply) state.SkipWithError("unexpected reply");
}

void BM_QueryThroughStglink(benchmark::State& state) { RunQueries(state, AskThroughStglink); }

void BM_QueryOverBareFifos(benchmark::State& state) {
  RunQueries(state, [](std::string& reply) { return floorPeer->Ask(kQuery, reply); });
}

BENCHMARK(BM_QueryThroughStglink)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryOverBareFifos)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!bench_link::InitializeInterleaved(argc, argv)) return 1;
  try {
    // The floor's child is forked first, while this process has no other child or thread.
    bench_link::FifoEcho echo(kReply);
    floorPeer = &echo;
    test_support::PrivateRoot root;
    test_support::SimProcess sim(K450SIM_PATH, {"--reply-delay", "0"});
    if (!sim.Ready()) throw std::runtime_error("k450sim did not become ready");
    if (USBDrv_Init() == 0 || USBDrv_Open() == 0) {
      std::cerr << "bench_link_roundtrip: STGLINK cannot open " << sim.DevicePath() << "\n";
      return 1;
    }
    bench_link::MedianRatioReporter reporter("BM_QueryThroughStglink", "BM_QueryOverBareFifos",
                                             kTargetRatio);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    USBDrv_Close();
    floorPeer = nullptr;
  } catch (const std::exception& e) {
    std::cerr << "bench_link_roundtrip: " << e.what() << "\n";
    return 1;
  }
  benchmark::Shutdown();
  return 0;
}
