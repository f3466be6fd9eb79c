// The simulators' options: one table of what each option is, what --help says of it and
// what reading it does with its value; and how the axes stand at start as they say.
#ifndef SIM_OPTIONS_H
#define SIM_OPTIONS_H

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "axis_setup.h"
#include "command_line.h"
#include "faults.h"
#include "session_log.h"

namespace sim {

// The two programs that take these options.
enum class Simulator {
  kLinux,  // k450sim, publishing its device in the device registry on Linux
  kWine,   // k450sim.exe, serving named pipes under Wine
};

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
  // k450sim.exe: stop also when standard input ends.
  bool stopOnEof = false;
};

enum class OptionsResult { kRun, kHelp, kWrong };

// What the options read so far say (defined where they are read).
struct OptionReading;

// One option of the table.
struct OptionRule {
  std::string_view name;     // "--name"
  std::string_view alias{};  // another spelling ("-h"), or none
  // What its value stands for in the help ("NAME"); none when it takes no value.
  std::string_view value{};
  // Whether it is one of the options on how an axis stands at start ("N:...").
  bool axis = false;
  // The one program that takes it; none: both do.
  std::optional<Simulator> only{};
  std::string_view help{};  // what it does, in a sentence or two, for --help
  // Reads its value (empty when it takes none) into `reading`. False when the value cannot
  // be: with the reason in `error`, or with `error` left empty for the refusal below.
  bool (*read)(const std::string& value, OptionReading& reading, std::string& error) = nullptr;
  // What a refused value should have been, as the refusal says it
  // (not a value of NAME: "VALUE" (REFUSAL)).
  std::string_view refusal{};
};

// Every option of both programs, in the order the help lists them.
std::span<const OptionRule> OptionTable();

// Whether `simulator` takes `option`.
constexpr bool Takes(Simulator simulator, const OptionRule& option) {
  return !option.only || *option.only == simulator;
}

// Reads `simulator`'s arguments (without the program's name) into `options`. kHelp at a
// --help (after the options before it have been read); kWrong with the reason in `error`
// when an option is unknown to `simulator`, lacks its value or has one that cannot be, and
// when the axes' settings contradict each other.
OptionsResult ParseOptions(Simulator simulator, const std::vector<std::string>& args,
                           Options& options, std::string& error);

// What --help shows of `simulator`'s options: each option of the table that it takes, the
// states of --state, and what the axis options have in common.
std::string OptionsHelp(Simulator simulator);

}  // namespace sim

#endif
