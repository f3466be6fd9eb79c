// k450sim.exe: stands in for a K450 controller and its kernel-mode driver under Wine.
// Serves the controller's two pipes as named pipes, registers a device interface that
// leads to them, and answers the command lines that arrive until it is told to stop.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "clock.h"
#include "controller.h"
#include "device_class.h"
#include "fault_injector.h"
#include "k450sim_exe_help.h"
#include "line_server.h"
#include "options.h"
#include "pipe_device.h"
#include "pipe_service.h"
#include "session_log.h"
#include "wine_check.h"
#include "wine_device_registration.h"

namespace {

HANDLE stopEvent = nullptr;
HANDLE finishedEvent = nullptr;

// Ctrl+C, Ctrl+Break and the console's close: stop, and let the device go away first.
BOOL WINAPI OnConsoleEvent(DWORD) {
  SetEvent(stopEvent);
  WaitForSingleObject(finishedEvent, 5000);
  return TRUE;
}

// Reads standard input to its end, then stops the simulator.
DWORD WINAPI WatchInput(void*) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  char buffer[256];
  DWORD got = 0;
  while (input != nullptr && input != INVALID_HANDLE_VALUE &&
         ReadFile(input, buffer, sizeof buffer, &got, nullptr) != 0 && got > 0) {
  }
  SetEvent(stopEvent);
  return 0;
}

int Run(const sim::Options& options, sim::SessionLog& log) {
  std::string error;
  std::unique_ptr<sim::PipeDevice> device = sim::PipeDevice::Create(options.name, error);
  if (!device) {
    std::fprintf(stderr, "k450sim: %s\n", error.c_str());
    return 1;
  }
  // Registered only once the pipes exist, so that a host that finds the device can open it.
  auto registration = sim::WineDeviceRegistration::Register(stglink::kDeviceInterfaceClass,
                                                            options.name, device->path, error);
  if (!registration) {
    std::fprintf(stderr, "k450sim: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", device->path.c_str());
  std::fflush(stdout);

  const sim::SteadyClock clock;
  sim::Controller controller(options.identity, clock, options.axes);
  sim::LineServer server(controller, log);
  sim::FaultInjector injector(server, log, options.faults, options.replyDelay);
  const bool served = sim::Serve(*device, stopEvent, injector, log, error);
  // The interface goes first, so that no host finds it again; then the hosts' transfers fail.
  registration.reset();
  device.reset();
  if (!served) {
    std::fprintf(stderr, "k450sim: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing, not even the help, outside Wine: the program is of no use there.
  if (const int refused = sim::RefuseOutsideWine(GetModuleHandleA("ntdll.dll"), stderr)) {
    return refused;
  }
  sim::Options options;
  std::string error;
  switch (sim::ParseOptions(sim::Simulator::kWine,
                            std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc),
                            options, error)) {
    case sim::OptionsResult::kHelp:
      std::fputs(sim::K450simExeHelp().c_str(), stdout);
      return 0;
    case sim::OptionsResult::kWrong:
      std::fprintf(stderr, "k450sim: %s\nTry k450sim.exe --help.\n", error.c_str());
      return 2;
    case sim::OptionsResult::kRun:
      break;
  }
  for (const sim::FaultRule& rule : options.faults) {
    if (std::find(std::begin(sim::kExeFaults), std::end(sim::kExeFaults), rule.fault) ==
        std::end(sim::kExeFaults)) {
      std::fprintf(stderr,
                   "k450sim: k450sim.exe serves the fault silent only; the others are served "
                   "by the Linux k450sim\n");
      return 2;
    }
  }
  sim::SessionLog log;
  if (!options.logPath.empty() && !log.Open(options.logPath, options.logLimit)) {
    std::fprintf(stderr, "k450sim: cannot open log %s\n", options.logPath.c_str());
    return 1;
  }

  stopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  finishedEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (stopEvent == nullptr || finishedEvent == nullptr) {
    std::fprintf(stderr, "k450sim: cannot create an event: Windows error %lu\n", GetLastError());
    return 1;
  }
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  if (options.stopOnEof) {
    const HANDLE watcher = CreateThread(nullptr, 0, WatchInput, nullptr, 0, nullptr);
    if (watcher == nullptr) {
      std::fprintf(stderr, "k450sim: cannot watch standard input: Windows error %lu\n",
                   GetLastError());
      return 1;
    }
    CloseHandle(watcher);
  }
  const int status = Run(options, log);
  SetEvent(finishedEvent);
  return status;
}
