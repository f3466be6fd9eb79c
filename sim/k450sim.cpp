// k450sim: stands in for a K450 controller on USB. Publishes one device interface
// and answers the command lines that arrive on it until SIGINT or SIGTERM.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "controller.h"
#include "device_class.h"
#include "device_publisher.h"
#include "line_splitter.h"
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

  // Signals arrive as readable events, so the loop ends cleanly and takes the device away.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
  const int signals = signalfd(-1, &stopSignals, SFD_CLOEXEC);
  if (signals < 0) {
    std::cerr << "k450sim: signalfd: " << std::strerror(errno) << "\n";
    return 1;
  }

  std::string error;
  auto device =
      platform::PublishedDevice::Publish(stglink::kDeviceInterfaceClass, options->name, error);
  if (!device) {
    std::cerr << "k450sim: " << error << "\n";
    return 1;
  }
  std::cout << device->Path() << std::endl;

  sim::Controller controller(options->identity);
  sim::LineSplitter splitter;
  for (;;) {
    pollfd entries[2] = {{device->CommandFd(), POLLIN, 0}, {signals, POLLIN, 0}};
    if (poll(entries, 2, -1) < 0) {
      if (errno == EINTR) continue;
      std::cerr << "k450sim: poll: " << std::strerror(errno) << "\n";
      return 1;
    }
    if ((entries[1].revents & POLLIN) != 0) break;
    if ((entries[0].revents & POLLIN) == 0) continue;
    char buffer[4096];
    const ssize_t got = read(device->CommandFd(), buffer, sizeof buffer);
    if (got <= 0) continue;
    for (const std::string& line :
         splitter.Feed(std::string_view(buffer, static_cast<std::size_t>(got)))) {
      log.Received(line);
      if (const std::optional<std::string> reply = controller.Handle(line)) {
        device->Send(*reply + "\r", std::chrono::seconds(1));
        log.Sent(*reply);
      }
    }
  }
  return 0;
}
