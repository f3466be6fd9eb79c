// k450sim: stands in for a K450 controller on USB. Publishes one device interface
// and answers the command lines that arrive on it until SIGINT or SIGTERM, misbehaving
// as its --fault options ask.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "clock.h"
#include "controller.h"
#include "device_class.h"
#include "device_publisher.h"
#include "device_service.h"
#include "fault_injector.h"
#include "faults.h"
#include "k450sim_help.h"
#include "line_server.h"
#include "options.h"
#include "session_log.h"

int main(int argc, char** argv) {
  sim::Options options;
  std::string error;
  switch (sim::ParseOptions(sim::Simulator::kLinux,
                            std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc),
                            options, error)) {
    case sim::OptionsResult::kHelp:
      std::cout << sim::K450simHelp();
      return 0;
    case sim::OptionsResult::kWrong:
      std::cerr << "k450sim: " << error << "\nTry k450sim --help.\n";
      return 2;
    case sim::OptionsResult::kRun:
      break;
  }

  sim::SessionLog log;
  if (!options.logPath.empty() && !log.Open(options.logPath, options.logLimit)) {
    std::cerr << "k450sim: cannot open log " << options.logPath << ": " << std::strerror(errno)
              << "\n";
    return 1;
  }

  // The device path is printed again each time a vanished device comes back; a starter
  // that has stopped reading must not end the simulator then (its sockets are written with
  // MSG_NOSIGNAL, so only standard output can raise the signal).
  std::signal(SIGPIPE, SIG_IGN);
  const sim::StopSignals stop;
  if (!stop.Ok(error)) {
    std::cerr << "k450sim: " << error << "\n";
    return 1;
  }
  auto device =
      platform::PublishedDevice::Publish(stglink::kDeviceInterfaceClass, options.name, error);
  if (!device) {
    std::cerr << "k450sim: " << error << "\n";
    return 1;
  }
  std::cout << device->Path() << std::endl;

  const sim::SteadyClock clock;
  sim::Controller controller(options.identity, clock, options.axes);
  sim::LineServer server(controller, log);
  sim::FaultInjector injector(server, log, options.faults, options.replyDelay);
  const sim::Republish republish = [&options](std::string& why) {
    return platform::PublishedDevice::Publish(stglink::kDeviceInterfaceClass, options.name, why);
  };
  return sim::ServeDevice(std::move(device), republish, injector, stop);
}
