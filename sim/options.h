// The k450sim program's options: what they are, their help text, and how the axes stand at
// start as they say.
#ifndef SIM_OPTIONS_H
#define SIM_OPTIONS_H

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "axis_setup.h"
#include "command_line.h"
#include "faults.h"
#include "session_log.h"

namespace sim {

struct Options {
  std::string name = "K450_0001";
  std::string identity = "VELTRA,K450,SIM,1.0";
  std::string logPath;
  // The most bytes of the log file before it is turned over (see SessionLog).
  std::uint64_t logLimit = kDefaultLogLimit;
  // How long after a query arrives its reply goes out.
  std::chrono::nanoseconds replyDelay = std::chrono::milliseconds(1);
  std::array<AxisSetup, kAxisCount> axes;
  // The --fault options, in their order.
  std::vector<FaultRule> faults;
};

enum class OptionsResult { kRun, kHelp, kWrong };

// Reads the program's arguments (without the program's name) into `options`. kWrong with the
// reason in `error` when an option is unknown, lacks its value or has one that cannot be,
// and when the axes' settings contradict each other.
OptionsResult ParseOptions(const std::vector<std::string>& args, Options& options,
                           std::string& error);

// What --help shows.
extern const char* const kUsage;

}  // namespace sim

#endif
