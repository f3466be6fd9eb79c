// The panel's start-up under Wine: STGPANEL.EXE started against k450sim.exe until its main
// window is shown, beside an empty Qt window built with the same kit (plain_window.exe), in
// one run. Self-timing (Google Benchmark is not built for Windows here): the two started in
// turn, each closed by a close request once shown and waited for; medians and their ratio.
//
// usage: bench_wine_panel_startup.exe [--repetitions R]
// (the panel, its DLLs, k450sim.exe and plain_window.exe in this program's folder)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "k450sim_process.h"
#include "median.h"

namespace {

using bench_wine::Median;

struct Program {
  const char* file;
  const char* title;
};
constexpr Program kPanel{"STGPANEL.EXE", "K450Controller sample program"};
constexpr Program kPlain{"plain_window.exe", "plain Qt window"};
constexpr DWORD kBoundMs = 30000;

int Fail(const std::string& what) {
  std::fprintf(stderr, "bench_wine_panel_startup: %s\n", what.c_str());
  return 1;
}

// The shown top-level window of that title that belongs to the process, or null.
HWND ShownWindow(const Program& program, DWORD processId) {
  HWND window = FindWindowA(nullptr, program.title);
  if (window == nullptr || IsWindowVisible(window) == 0) return nullptr;
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  return owner == processId ? window : nullptr;
}

// One start: milliseconds from the start of the process to its shown window; the window is
// then closed and the process must end with status 0. Negative with `error` set on failure.
double StartOnce(const Program& program, std::string& error) {
  LARGE_INTEGER frequency;
  LARGE_INTEGER started;
  LARGE_INTEGER shown;
  QueryPerformanceFrequency(&frequency);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::string command = program.file;
  QueryPerformanceCounter(&started);
  if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &process) == 0) {
    error = std::string("cannot start ") + program.file;
    return -1;
  }
  HWND window = nullptr;
  const ULONGLONG deadline = GetTickCount64() + kBoundMs;
  while ((window = ShownWindow(program, process.dwProcessId)) == nullptr) {
    if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0 || GetTickCount64() > deadline) {
      error = std::string(program.file) + " showed no window \"" + program.title + "\"";
      break;
    }
  }
  QueryPerformanceCounter(&shown);
  if (window != nullptr) PostMessageA(window, WM_CLOSE, 0, 0);
  DWORD status = 1;
  if (WaitForSingleObject(process.hProcess, kBoundMs) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, kBoundMs);
    if (error.empty()) error = std::string(program.file) + " did not end on a close request";
  } else {
    GetExitCodeProcess(process.hProcess, &status);
    if (error.empty() && status != 0)
      error = std::string(program.file) + " ended with a status other than 0";
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (!error.empty()) return -1;
  return 1000.0 * static_cast<double>(shown.QuadPart - started.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
  int repetitions = 15;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--repetitions" && i + 1 < argc) {
      repetitions = std::atoi(argv[++i]);
    } else {
      return Fail("unknown option " + arg);
    }
  }
  if (repetitions < 1) return Fail("repetitions must be positive");

  wine_test::SimProcess sim;
  if (!sim.Ready()) return Fail("k450sim.exe did not start");
  std::string error;
  // One start each first, so that neither pays for loading its DLLs the first time.
  if (StartOnce(kPanel, error) < 0 || StartOnce(kPlain, error) < 0) return Fail(error);
  std::vector<double> panelTimes;
  std::vector<double> plainTimes;
  for (int r = 0; r < repetitions; ++r) {
    panelTimes.push_back(StartOnce(kPanel, error));
    if (!error.empty()) return Fail(error);
    plainTimes.push_back(StartOnce(kPlain, error));
    if (!error.empty()) return Fail(error);
  }
  const double panelMedian = Median(panelTimes);
  const double plainMedian = Median(plainTimes);
  std::printf("bench_wine_panel_startup: %d repetitions, start to a shown window\n", repetitions);
  std::printf("stgpanel_k450sim   median %9.1f ms\n", panelMedian);
  std::printf("plain_qt_window    median %9.1f ms\n", plainMedian);
  std::printf("ratio              %9.2f (the panel over the plain window)\n",
              panelMedian / plainMedian);
  return 0;
}
