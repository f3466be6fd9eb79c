// The panel's start-up to a shown window against programs that show less, each sample in a
// fresh process (offscreen platform), with the peak memory of each process from wait4. The
// panel starts against a real k450sim.
// After the runs, a summary gives the medians and the panel's ratios to each of them: the
// same window without its start-up; the floor, a window with the same controls made from
// the same layout table and nothing else (aim: time within 1.1x), and what of the panel's
// lead over it is the window's own making and what the start-up; a minimal Qt Widgets
// program with an empty window (aims: time within 1.3x, peak memory within 1.2x), and the
// same empty window with one caption, which shows what the toolkit's text machinery alone
// costs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "interleaved_runs.h"
#include "sim_process.h"

extern char** environ;

namespace {

const std::string kProbe = STARTUP_PROBE_PATH;
const std::string kSim = K450SIM_PATH;
constexpr int kReadyBoundMs = 20000;
// Each program's samples: so many turns of so many fresh processes.
constexpr int kTurns = 10;
constexpr int kSamplesPerTurn = 3;

struct Samples {
  std::vector<double> seconds;
  std::vector<double> peakKiB;
};
std::map<std::string, Samples> samples;

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

pid_t Spawn(const std::vector<std::string>& words, int readyFd) {
  std::vector<std::string> copy = words;
  std::vector<char*> argv;
  for (std::string& word : copy) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, readyFd, 3);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, words[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot start " + words[0]);
  return pid;
}

// Waits for one byte on `fd` within the bound.
bool AwaitByte(int fd) {
  pollfd entry{fd, POLLIN, 0};
  if (poll(&entry, 1, kReadyBoundMs) <= 0) return false;
  char byte = 0;
  return read(fd, &byte, 1) == 1;
}

// A simulated controller on a private device root for the whole run.
class Controller {
 public:
  Controller() : sim_(kSim, {"--reply-delay", "0"}) {
    if (!sim_.Ready()) throw std::runtime_error("k450sim did not become ready");
  }

 private:
  test_support::PrivateRoot root_;
  test_support::SimProcess sim_;
};

void StartupToShownWindow(benchmark::State& state, const std::string& mode) {
  Samples& mine = samples[mode];
  for (auto _ : state) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
      state.SkipWithError("pipe2 failed");
      break;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = Spawn({kProbe, mode}, ready[1]);
    close(ready[1]);
    const bool shown = AwaitByte(ready[0]);
    const auto end = std::chrono::steady_clock::now();
    close(ready[0]);
    if (!shown) kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!shown || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the probe did not show its window");
      break;
    }
    const double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    mine.seconds.push_back(seconds);
    mine.peakKiB.push_back(static_cast<double>(usage.ru_maxrss));
  }
  state.counters["peak_rss_KiB"] = Median(mine.peakKiB);
}

double MedianMs(const char* mode) { return Median(samples[mode].seconds) * 1e3; }

void PrintSummary() {
  const Samples& panel = samples["panel"];
  if (panel.seconds.empty()) return;
  const double panelTime = MedianMs("panel");
  const double panelPeak = Median(panel.peakKiB) / 1024;
  std::printf("\nStart-up to a shown window, medians of fresh processes:\n");
  std::printf("  %-8s %8.1f ms  peak %6.1f MiB  (%zu samples)\n", "panel", panelTime, panelPeak,
              panel.seconds.size());
  for (const char* reference : {"window", "controls", "empty", "label"}) {
    const Samples& other = samples[reference];
    if (other.seconds.empty()) continue;
    const double time = MedianMs(reference);
    const double peak = Median(other.peakKiB) / 1024;
    std::printf(
        "  %-8s %8.1f ms  peak %6.1f MiB  (%zu samples)  panel/%s: time %.2fx, peak %.2fx\n",
        reference, time, peak, other.seconds.size(), reference, panelTime / time, panelPeak / peak);
  }
  if (!samples["controls"].seconds.empty()) {
    const double floor = MedianMs("controls");
    const double ratio = panelTime / floor;
    std::printf("  against the same controls: time %.2fx (aim 1.10x) %s\n", ratio,
                ratio <= 1.1 ? "within" : "OVER");
    if (!samples["window"].seconds.empty()) {
      std::printf(
          "  of that, the window's own making (groups, handlers, timer): window/controls %.2fx; "
          "the start-up (the library by name, the driver, the identity exchange): "
          "panel/window %.2fx\n",
          MedianMs("window") / floor, panelTime / MedianMs("window"));
    }
  }
  const Samples& empty = samples["empty"];
  if (empty.seconds.empty()) return;
  const double timeRatio = panelTime / MedianMs("empty");
  const double peakRatio = panelPeak / (Median(empty.peakKiB) / 1024);
  std::printf(
      "  against the empty window: time %.2fx (aim 1.30x) %s, peak memory %.2fx (aim 1.20x) %s\n",
      timeRatio, timeRatio <= 1.3 ? "within" : "OVER", peakRatio,
      peakRatio <= 1.2 ? "within" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The programs take turns, a few samples at a time, unless a flag on the command line says
  // otherwise: a change in the machine's load then weighs on all of them alike.
  if (!bench_link::InitializeInterleaved(argc, argv)) return 1;
  Controller controller;
  for (const char* mode : {"panel", "window", "controls", "empty", "label"}) {
    benchmark::RegisterBenchmark((std::string("StartupToShownWindow/") + mode).c_str(),
                                 StartupToShownWindow, std::string(mode))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kSamplesPerTurn)
        ->Repetitions(kTurns)
        ->ReportAggregatesOnly(true);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary();
  return 0;
}
