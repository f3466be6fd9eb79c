// bench_display_refresh: one refresh of the status and position display, as a click on the
// selected axis button makes it in the real window (offscreen platform) against a real
// k450sim, for an axis whose state takes all four exchanges (SB3, SB1, SB2, position);
// beside it, the same four queries and replies, byte for byte, over a bare pair of FIFOs
// between two processes with nothing in between, the floor that the display is held to.
// Between the two, the same bytes through STGLINK against the same k450sim without the
// window and its line procedures: what of the refresh is the library, the stand-in platform
// and the simulator, and what is the panel.
//
// Usage: bench_display_refresh [BENCHMARK FLAGS] [-- K450SIM ARGUMENTS]
// The simulator's arguments put axis 1 where SB1 sends the display on to SB2 and make it
// answer at once; those after "--" replace them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "axis_commands.h"
#include "def_usb.h"
#include "fifo_echo.h"
#include "grb_usb.h"
#include "interleaved_runs.h"
#include "k400control.h"
#include "line_framing.h"
#include "median_ratio_reporter.h"
#include "message_boxes.h"
#include "sim_process.h"
#include "status_decision.h"

namespace {

using axis_commands::StatusRegister;

constexpr double kTargetRatio = 1.3;
constexpr int kRepetitions = 20;
constexpr int kAxis = 1;

// Axis 1 on its CW limit (SB1 names a cause, SB2 gives it), replies without delay.
const std::vector<std::string> kSimArguments{"--state", "1:cw-limit", "--reply-delay", "0"};

struct Bench {
  std::vector<std::string> queries;  // with their carriage returns
  std::vector<std::string> replies;  // as k450sim sent them, with their carriage returns
  QPushButton* selectedAxis = nullptr;
  QLineEdit* status = nullptr;
  QString statusShown;
  bench_link::FifoEcho* floor = nullptr;
};
Bench bench;

void BM_RefreshDisplay(benchmark::State& state) {
  for (auto _ : state) bench.selectedAxis->click();
  if (bench.status->text() != bench.statusShown) state.SkipWithError("the status shown changed");
}

void BM_SameBytesOverBareFifos(benchmark::State& state) {
  std::string reply;
  reply.reserve(256);
  for (auto _ : state) {
    for (std::size_t i = 0; i < bench.queries.size(); ++i) {
      if (!bench.floor->Ask(bench.queries[i], reply) || reply != bench.replies[i]) {
        state.SkipWithError("the exchange over bare FIFOs failed");
        return;
      }
    }
  }
}

// One write of each query, then reads in pieces of up to 256 bytes until its reply is whole.
void BM_SameBytesThroughStglink(benchmark::State& state) {
  std::string reply;
  reply.reserve(256);
  char buffer[line_framing::kReadPiece];
  for (auto _ : state) {
    for (std::size_t i = 0; i < bench.queries.size(); ++i) {
      const std::string& query = bench.queries[i];
      std::uint32_t count = 0;
      bool whole = def_usb::USBDrv_Write(query.data(), static_cast<std::uint32_t>(query.size()),
                                         count) != 0 &&
                   count == query.size();
      reply.clear();
      while (whole && reply.size() < bench.replies[i].size()) {
        whole = def_usb::USBDrv_Read(buffer, sizeof buffer, count) != 0;
        reply.append(buffer, std::min<std::size_t>(count, sizeof buffer));
      }
      if (!whole || reply != bench.replies[i]) {
        state.SkipWithError("the exchange through STGLINK failed");
        return;
      }
    }
  }
}

BENCHMARK(BM_RefreshDisplay)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SameBytesOverBareFifos)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SameBytesThroughStglink)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The four queries of one refresh, asked through the panel's own link, and their replies:
// what the floor is to carry. Throws when the simulator does not answer all four, or its
// state would make a refresh of fewer exchanges.
void LearnTheExchanges() {
  const std::vector<std::string> lines{axis_commands::StatusQuery(kAxis, StatusRegister::kSB3),
                                       axis_commands::StatusQuery(kAxis, StatusRegister::kSB1),
                                       axis_commands::StatusQuery(kAxis, StatusRegister::kSB2),
                                       axis_commands::PositionQuery(kAxis)};
  grb_usb::InitDriver();
  grb_usb::OpenDriver();
  if (grb_usb::bDriverOpen == 0) throw std::runtime_error("the driver connection did not open");
  for (const std::string& line : lines) {
    std::string reply;
    if (line_framing::SendLine(line) == 0 || !line_framing::ReceiveLine(reply)) {
      throw std::runtime_error("k450sim gave no reply to " + line);
    }
    bench.queries.push_back(line + "\r");
    bench.replies.push_back(reply + "\r");
  }
  grb_usb::CloseDriver();

  std::size_t sent = 0;
  std::size_t replied = 0;
  status_decision::DecideStatus(
      kAxis,
      [&sent](const std::string&) {
        ++sent;
        return true;
      },
      [&replied](std::string& reply) {
        reply = bench.replies[replied++];
        reply.pop_back();
        return true;
      });
  if (sent != 3) {
    throw std::runtime_error("with these replies a refresh makes " + std::to_string(sent + 1) +
                             " exchanges, not four; start k450sim with an axis 1 that sends the "
                             "display on to SB2");
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The simulator's arguments follow "--"; the rest is for the benchmark library, with the
  // repetitions of the two interleaved unless a flag on the command line says otherwise.
  std::vector<std::string> simArguments = kSimArguments;
  const auto separator = std::find(argv + 1, argv + argc, std::string("--"));
  if (separator != argv + argc) {
    simArguments.assign(separator + 1, argv + argc);
    argc = static_cast<int>(separator - argv);
  }
  if (!bench_link::InitializeInterleaved(argc, argv)) return 1;

  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  try {
    test_support::PrivateRoot root;
    test_support::SimProcess sim(K450SIM_PATH, simArguments);
    if (!sim.Ready()) throw std::runtime_error("k450sim did not become ready");
    LearnTheExchanges();
    // The floor's child is forked while this process has no thread of its own yet.
    bench_link::FifoEcho echo(bench.replies);
    bench.floor = &echo;

    QApplication application(argc, argv);
    forms::InstallLinkReports();
    K400Control window;
    if (!window.Startup()) throw std::runtime_error("the panel's start-up failed");
    bench.selectedAxis = window.findChild<QPushButton*>(QStringLiteral("optAxis(0)"));
    bench.status = window.findChild<QLineEdit*>(QStringLiteral("txtStatus"));
    if (bench.selectedAxis == nullptr || bench.status == nullptr) {
      throw std::runtime_error("the window has no axis button X or no status box");
    }
    bench.selectedAxis->click();
    bench.statusShown = bench.status->text();
    std::cout << "status shown: " << bench.statusShown.toStdString() << "\n";

    bench_link::MedianRatioReporter reporter("BM_RefreshDisplay", "BM_SameBytesOverBareFifos",
                                             kTargetRatio);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    grb_usb::CloseDriver();
  } catch (const std::exception& e) {
    std::cerr << "bench_display_refresh: " << e.what() << "\n";
    return 1;
  }
  benchmark::Shutdown();
  return 0;
}
