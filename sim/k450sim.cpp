// k450sim: stands in for a K450 controller on USB. Publishes one device interface
// and answers the command lines that arrive on it until SIGINT or SIGTERM.
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "clock.h"
#include "controller.h"
#include "device_class.h"
#include "device_publisher.h"
#include "device_service.h"
#include "line_server.h"
#include "session_log.h"

namespace {

constexpr const char* kUsage =
    "Usage: k450sim [--name NAME] [--idn TEXT] [--log FILE]\n"
    "Stands in for a K450 stage controller on USB until SIGINT or SIGTERM.\n"
    "\n"
    "  --name NAME  name of the device directory (default K450_0001)\n"
    "  --idn TEXT   reply to the identity query \"*IDN?\" (default VELTRA,K450,SIM,1.0)\n"
    "  --log FILE   append every line received and every reply sent to FILE\n"
    "  --help       show this text\n"
    "\n"
    "The devices are published under $STGLINK_DEVICE_ROOT, else $XDG_RUNTIME_DIR/stglink,\n"
    "else /tmp/stglink-<uid>. When ready, prints the device path on one line.\n";

struct Options {
  std::string name = "K450_0001";
  std::string identity = "VELTRA,K450,SIM,1.0";
  std::string logPath;
};

// Parses the command line; nullopt with a message on standard error when it is wrong.
std::optional<Options> ParseOptions(int argc, char** argv, bool& help) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      help = true;
      return options;
    }
    std::string* target = arg == "--name"  ? &options.name
                          : arg == "--idn" ? &options.identity
                          : arg == "--log" ? &options.logPath
                                           : nullptr;
    if (target == nullptr) {
      std::cerr << "k450sim: unknown option " << arg << "\n" << kUsage;
      return std::nullopt;
    }
    if (i + 1 >= argc) {
      std::cerr << "k450sim: " << arg << " needs a value\n";
      return std::nullopt;
    }
    *target = argv[++i];
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  bool help = false;
  const std::optional<Options> options = ParseOptions(argc, argv, help);
  if (!options) return 2;
  if (help) {
    std::cout << kUsage;
    return 0;
  }

  sim::SessionLog log;
  if (!options->logPath.empty() && !log.Open(options->logPath)) {
    std::cerr << "k450sim: cannot open log " << options->logPath << ": " << std::strerror(errno)
              << "\n";
    return 1;
  }

  const sim::StopSignals stop;
  std::string error;
  if (!stop.Ok(error)) {
    std::cerr << "k450sim: " << error << "\n";
    return 1;
  }
  auto device =
      platform::PublishedDevice::Publish(stglink::kDeviceInterfaceClass, options->name, error);
  if (!device) {
    std::cerr << "k450sim: " << error << "\n";
    return 1;
  }
  std::cout << device->Path() << std::endl;

  const sim::SteadyClock clock;
  sim::Controller controller(options->identity, clock);
  sim::LineServer server(controller, log);
  return sim::ServeDevice(*device, server, stop, std::chrono::nanoseconds(0));
}
