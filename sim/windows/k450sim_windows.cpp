// k450sim.exe: stands in for a K450 controller and its kernel-mode driver under Wine.
// Serves the controller's two pipes as named pipes, registers a device interface that
// leads to them, and answers the command lines that arrive until it is told to stop.
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "controller.h"
#include "device_class.h"
#include "line_splitter.h"
#include "pipe_device.h"
#include "wine_device_registration.h"

namespace {

constexpr const char* kUsage =
    "Usage: k450sim.exe [--name NAME] [--idn TEXT] [--stop-on-eof]\n"
    "Stands in for a K450 stage controller on USB, under Wine, until Ctrl+C or Ctrl+Break.\n"
    "\n"
    "  --name NAME    name of the device (default K450_0001); the pipes are\n"
    "                 \\\\.\\pipe\\k450sim-NAME\\PIPE00 and \\PIPE01\n"
    "  --idn TEXT     reply to the identity query \"*IDN?\" (default VELTRA,K450,SIM,1.0)\n"
    "  --stop-on-eof  stop also when standard input ends (for a program that runs it)\n"
    "  --help         show this text\n"
    "\n"
    "It registers a device interface of the controller's class that leads to the pipes, so\n"
    "that STGLINK.DLL finds it through SetupAPI, and takes it away when it stops. That\n"
    "registration is for Wine only: on Windows the controller's kernel-mode driver registers\n"
    "the interface, and this program is not needed. When ready, it prints the device path\n"
    "on one line.\n";

struct Options {
  std::string name = "K450_0001";
  std::string identity = "VELTRA,K450,SIM,1.0";
  bool stopOnEof = false;
  bool help = false;
};

// Parses the command line; nullopt with a message on standard error when it is wrong.
std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return options;
    }
    if (arg == "--stop-on-eof") {
      options.stopOnEof = true;
      continue;
    }
    std::string* target = arg == "--name"  ? &options.name
                          : arg == "--idn" ? &options.identity
                                           : nullptr;
    if (target == nullptr) {
      std::fprintf(stderr, "k450sim: unknown option %s\n%s", arg.c_str(), kUsage);
      return std::nullopt;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "k450sim: %s needs a value\n", arg.c_str());
      return std::nullopt;
    }
    *target = argv[++i];
  }
  return options;
}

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

// The controller fed with the bytes that arrive: lines out of them, replies back.
class Exchange {
 public:
  explicit Exchange(std::string identity) : controller_(std::move(identity)) {}

  std::string operator()(std::string_view bytes) {
    std::string replies;
    for (const std::string& line : splitter_.Feed(bytes)) {
      if (const std::optional<std::string> reply = controller_.Handle(line)) {
        replies += *reply + "\r";
      }
    }
    return replies;
  }

 private:
  sim::Controller controller_;
  sim::LineSplitter splitter_;
};

int Run(const Options& options) {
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

  Exchange exchange(options.identity);
  const bool served = sim::Serve(*device, stopEvent, exchange, error);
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
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) return 2;
  if (options->help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  stopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  finishedEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (stopEvent == nullptr || finishedEvent == nullptr) {
    std::fprintf(stderr, "k450sim: cannot create an event: Windows error %lu\n", GetLastError());
    return 1;
  }
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  if (options->stopOnEof) {
    const HANDLE watcher = CreateThread(nullptr, 0, WatchInput, nullptr, 0, nullptr);
    if (watcher == nullptr) {
      std::fprintf(stderr, "k450sim: cannot watch standard input: Windows error %lu\n",
                   GetLastError());
      return 1;
    }
    CloseHandle(watcher);
  }
  const int status = Run(*options);
  SetEvent(finishedEvent);
  return status;
}
