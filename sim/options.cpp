/*
 * Turns command-line arguments into Options and writes the option part of --help, both from the
 * table kOptions. ParseOptions looks up each argument, takes the next one as its value where the
 * rule has one, and calls the rule's reader. General readers write straight into Options, while
 * axis readers collect raw settings in OptionReading. When the arguments are used up, WorkOut
 * checks those settings axis by axis and fills in the AxisSetup, so a contradiction is found
 * whatever order the options came in. The first error ends the reading and may leave Options
 * partly filled.
 */
#include "options.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "decimal.h"
#include "device_name.h"
#include "help_layout.h"

namespace sim {

namespace {

// Separate bits, so that several --state options for one axis add up: disconnected (2) and
// cw-limit (4) give 6. WorkOut refuses the pairs that exclude each other.
enum State : unsigned {
  kUnselectable = 1u << 0,
  kDisconnected = 1u << 1,
  kOnCwLimit = 1u << 2,
  kOnCcwLimit = 1u << 3,
  kOnCwSoftLimit = 1u << 4,
  kOnCcwSoftLimit = 1u << 5,
};

struct StateName {
  std::string_view name;
  State state;
  std::string_view help;
};
// Read by ReadState to recognise a name and by AppendOptions to list the states, so a new row is
// accepted and documented at once; its effect still has to be added to WorkOut.
constexpr StateName kStates[] = {
    {"unselectable", kUnselectable,
     "the axis cannot be selected (SB3 bit 0 clear) and does not move"},
    {"disconnected", kDisconnected,
     "its stage is not connected (SB1 bit 1, SB2 bits 0 and 1) and it does not move"},
    {"cw-limit", kOnCwLimit,
     "it stands on the CW limit sensor at the CW end of its travel (SB1 bit 1, SB2 bit 0)"},
    {"ccw-limit", kOnCcwLimit, "it stands on the CCW limit sensor (SB1 bit 1, SB2 bit 1)"},
    {"cw-soft-limit", kOnCwSoftLimit,
     "its CW software limit is set at its position count (SB1 bit 2, SB2 bit 2)"},
    {"ccw-soft-limit", kOnCcwSoftLimit,
     "its CCW software limit is set at its position count (SB1 bit 2, SB2 bit 3)"},
};

// What the options say of one axis, before it is worked out.
struct AxisOptions {
  // Empty when --position was not given, which differs from a given 0: on a limit, WorkOut counts
  // the end's place in the first case and 0 in the second.
  std::optional<std::int32_t> position;
  TravelRange travel;
  std::optional<std::int64_t> ccwSoftLimit;
  std::optional<std::int64_t> cwSoftLimit;
  unsigned states = 0;
};

}  // namespace

// Stands outside the unnamed namespaces because options.h declares it and OptionRule::read takes a
// reference to it; inside one it would be a different type.
struct OptionReading {
  Options& options;
  std::array<AxisOptions, kAxisCount> axes{};
  bool help = false;  // --help came
};

namespace {

std::optional<double> ReadMilliseconds(std::string_view text) {
  const std::optional<double> value = ReadDouble(text, std::chars_format::fixed);
  // Written as a negated range so that a NaN, for which both comparisons are false, is refused as
  // well.
  if (!value || !(*value >= 0 && *value <= 60000)) return std::nullopt;
  return value;
}

// "N:REST": the axis index (0 to 5) and REST.
std::optional<std::size_t> ReadAxis(std::string_view value, std::string_view& rest) {
  const std::size_t colon = value.find(':');
  // The colon must be the second character, which also guarantees that value[0] exists and that
  // the axis is a single digit. "3:500" gives index 2 and rest "500"; "12:5" and a value without a
  // colon are refused.
  if (colon != 1 || value[0] < '1' || value[0] > '0' + kAxisCount) return std::nullopt;
  rest = value.substr(2);
  return static_cast<std::size_t>(value[0] - '1');
}

// "A,B" where either may be left empty when `emptyAllowed`.
bool ReadPair(std::string_view text, bool emptyAllowed, std::optional<std::int32_t>& first,
              std::optional<std::int32_t>& second) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  const std::string_view a = text.substr(0, comma);
  const std::string_view b = text.substr(comma + 1);
  first = ReadDecimal<std::int32_t>(a);
  second = ReadDecimal<std::int32_t>(b);
  // An empty side and an unreadable one both leave the optional empty, so the text itself decides:
  // with emptyAllowed, ",500" passes with no first number, while "x,500" fails.
  const bool aOk = first || (emptyAllowed && a.empty());
  const bool bOk = second || (emptyAllowed && b.empty());
  return aOk && bOk;
}

bool ReadName(const std::string& value, OptionReading& reading, std::string& error) {
  if (!IsDeviceName(value)) {
    error = NotADeviceName(value);
    return false;
  }
  reading.options.name = value;
  return true;
}

bool ReadIdentity(const std::string& value, OptionReading& reading, std::string&) {
  reading.options.identity = value;
  return true;
}

// An empty path is accepted and has the same effect as leaving the option out: main then opens no
// log.
bool ReadLog(const std::string& value, OptionReading& reading, std::string&) {
  reading.options.logPath = value;
  return true;
}

bool ReadLogLimit(const std::string& value, OptionReading& reading, std::string&) {
  const std::optional<std::uint64_t> bytes = ReadDecimal<std::uint64_t>(value);
  if (!bytes || *bytes == 0) return false;
  reading.options.logLimit = *bytes;
  return true;
}

bool ReadReplyDelay(const std::string& value, OptionReading& reading, std::string&) {
  const std::optional<double> ms = ReadMilliseconds(value);
  if (!ms) return false;
  // The cast drops any fraction of a nanosecond; 0.5 ms becomes 500000 ns. The upper bound of
  // 60000 ms is 60 billion ns, well within the range of the result.
  reading.options.replyDelay = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::duration<double, std::milli>(*ms));
  return true;
}

// Rules accumulate in the order given. The prefix keeps `error` from being empty on failure, so
// ParseOptions does not fall back to a refusal text, which the --fault row lacks.
bool ReadFault(const std::string& value, OptionReading& reading, std::string& error) {
  std::optional<FaultRule> rule = ReadFaultRule(value, error);
  if (!rule) {
    error = "--fault " + value + ": " + error;
    return false;
  }
  reading.options.faults.push_back(std::move(*rule));
  return true;
}

bool ReadStopOnEof(const std::string&, OptionReading& reading, std::string&) {
  reading.options.stopOnEof = true;
  return true;
}

bool ReadHelp(const std::string&, OptionReading& reading, std::string&) {
  reading.help = true;
  return true;
}

bool ReadPosition(std::string_view rest, AxisOptions& axis) {
  axis.position = ReadDecimal<std::int32_t>(rest);
  return axis.position.has_value();
}

bool ReadTravel(std::string_view rest, AxisOptions& axis) {
  std::optional<std::int32_t> ccw;
  std::optional<std::int32_t> cw;
  // With emptyAllowed false, a successful ReadPair has set both numbers, so they can be
  // dereferenced after it. Both comparisons are strict, which keeps the origin, place 0, strictly
  // inside the travel.
  if (!ReadPair(rest, false, ccw, cw) || !(*ccw < 0 && *cw > 0)) return false;
  axis.travel = TravelRange{*ccw, *cw};
  return true;
}

// Replaces both sides at once: "2:,500" followed by "2:-500," leaves axis 2 with a CCW limit
// alone. The order of the two limits is not checked here, since a soft-limit state may still
// supply one of them.
bool ReadSoftLimits(std::string_view rest, AxisOptions& axis) {
  std::optional<std::int32_t> ccw;
  std::optional<std::int32_t> cw;
  if (!ReadPair(rest, true, ccw, cw)) return false;
  axis.ccwSoftLimit = ccw;
  axis.cwSoftLimit = cw;
  return true;
}

bool ReadState(std::string_view rest, AxisOptions& axis) {
  for (const StateName& state : kStates) {
    if (state.name == rest) {
      axis.states |= state.state;
      return true;
    }
  }
  return false;
}

// An axis option: "N:REST", REST read by `read` into what is said of axis N.
template <bool (*read)(std::string_view rest, AxisOptions& axis)>
bool ReadForAxis(const std::string& value, OptionReading& reading, std::string&) {
  std::string_view rest;
  const std::optional<std::size_t> axis = ReadAxis(value, rest);
  // An unreadable axis number ends the expression before `read` is called or the array is indexed.
  // The reader is a template argument because the table holds plain function pointers, which
  // cannot carry one along.
  return axis && read(rest, reading.axes[*axis]);
}

constexpr std::string_view kSeeHelp = "see --help";

// An empty .value is what tells ParseOptions not to consume the next argument, so a row whose
// reader needs a value must name one. The designated fields must keep the order in which
// OptionRule declares them.
constexpr OptionRule kOptions[] = {
    {.name = "--name",
     .value = "NAME",
     .help = "the device's name (default K450_0001): 1 to 64 printable characters, no blank, "
             "slash or backslash",
     .read = ReadName},
    {.name = "--idn",
     .value = "TEXT",
     .help = "reply to the identity query \"*IDN?\" (default VELTRA,K450,SIM,1.0)",
     .read = ReadIdentity},
    {.name = "--log",
     .value = "FILE",
     .help = "append every line received, every reply sent and every refusal to FILE",
     .read = ReadLog},
    {.name = "--log-limit",
     .value = "BYTES",
     .help = "when FILE would pass BYTES bytes, rename it to FILE.1 (replacing an older one) "
             "and begin FILE anew with a note; 1 or more (default 67108864, 64 MiB)",
     .read = ReadLogLimit,
     .refusal = "a number of bytes, 1 or more"},
    {.name = "--reply-delay",
     .value = "MS",
     .help = "send each reply MS milliseconds after its query came, about what a USB device "
             "takes; fractions allowed, 0 to 60000 (default 1; 0 answers at once, for "
             "benchmarks)",
     .read = ReadReplyDelay,
     .refusal = "0 to 60000 milliseconds"},
    {.name = "--fault",
     .value = "FAULT",
     .help = "misbehave on demand as FAULT says (see Faults on demand below); may be given "
             "several times",
     .read = ReadFault},
    {.name = "--stop-on-eof",
     .only = Simulator::kWine,
     .help = "stop also when standard input ends (for a program that runs it)",
     .read = ReadStopOnEof},
    {.name = "--help", .alias = "-h", .help = "show this text", .read = ReadHelp},
    {.name = "--position",
     .value = "N:COUNT",
     .axis = true,
     .help = "the position count; the axis stands at place COUNT (default 0, on the origin "
             "sensor)",
     .read = ReadForAxis<ReadPosition>,
     .refusal = kSeeHelp},
    {.name = "--travel",
     .value = "N:CCW,CW",
     .axis = true,
     .help = "the ends of the travel, where the limit sensors sit; CCW < 0 < CW (default "
             "-100000,100000)",
     .read = ReadForAxis<ReadTravel>,
     .refusal = kSeeHelp},
    {.name = "--soft-limits",
     .value = "N:CCW,CW",
     .axis = true,
     .help = "software limits on the position count; a side left empty has none (default "
             "none)",
     .read = ReadForAxis<ReadSoftLimits>,
     .refusal = kSeeHelp},
    // The help lists the states after it.
    {.name = "--state",
     .value = "N:STATE",
     .axis = true,
     .help = "STATE is one of:",
     .read = ReadForAxis<ReadState>,
     .refusal = kSeeHelp},
};

const OptionRule* Find(Simulator simulator, std::string_view name) {
  for (const OptionRule& option : kOptions) {
    // The check for an empty alias keeps an empty argument from matching the first option that has
    // none. An option of the other simulator is skipped, so k450sim reports --stop-on-eof as
    // unknown.
    if ((option.name == name || (!option.alias.empty() && option.alias == name)) &&
        Takes(simulator, option)) {
      return &option;
    }
  }
  return nullptr;
}

std::string Head(const OptionRule& option) {
  std::string head;
  if (!option.alias.empty()) head.append(option.alias).append(", ");
  head.append(option.name);
  if (!option.value.empty()) head.append(" ").append(option.value);
  return head;
}

// The options of one kind that `simulator` takes, their texts lined up after the longest
// head.
void AppendOptions(std::string& out, Simulator simulator, bool axis) {
  // A first pass measures the heads, a second writes the entries. For the general options the
  // longest is "--log-limit BYTES" with 17 characters, so the texts start at 2 + 17 + 2 = 21.
  std::size_t longest = 0;
  for (const OptionRule& option : kOptions) {
    if (option.axis == axis && Takes(simulator, option)) {
      longest = std::max(longest, Head(option).size());
    }
  }
  for (const OptionRule& option : kOptions) {
    if (option.axis != axis || !Takes(simulator, option)) continue;
    AppendEntry(out, 2, Head(option), 2 + longest + 2, option.help);
    if (option.name == "--state") {
      for (const StateName& state : kStates) AppendEntry(out, 6, state.name, 23, state.help);
    }
  }
}

// How axis `number` stands as its options say; false with `error` set when they contradict
// each other.
bool WorkOut(int number, const AxisOptions& axis, AxisSetup& setup, std::string& error) {
  // The steps depend on each other: contradictions are ruled out first, then the place is found,
  // from it the count, and from the count the limits that soft-limit states set. On failure
  // `setup` may be partly written.
  const std::string name = "axis " + std::to_string(number) + ": ";
  if ((axis.states & kOnCwLimit) != 0 && (axis.states & kOnCcwLimit) != 0) {
    error = name + "cw-limit and ccw-limit cannot both hold";
    return false;
  }
  if ((axis.states & kOnCwSoftLimit) != 0 && (axis.states & kOnCcwSoftLimit) != 0) {
    error = name + "cw-soft-limit and ccw-soft-limit cannot both hold";
    return false;
  }
  if (((axis.states & kOnCwSoftLimit) != 0 && axis.cwSoftLimit) ||
      ((axis.states & kOnCcwSoftLimit) != 0 && axis.ccwSoftLimit)) {
    error = name + "a soft-limit state sets that software limit at the count; leave it out of " +
            "--soft-limits";
    return false;
  }
  setup.selectable = (axis.states & kUnselectable) == 0;
  setup.connected = (axis.states & kDisconnected) == 0;
  setup.travel = axis.travel;
  // A limit state fixes the place at that end, and --position then sets the count alone. With
  // travel -500,800, cw-limit and position 20, the axis stands at place 800 and counts 20.
  if ((axis.states & kOnCwLimit) != 0) {
    setup.place = axis.travel.cwEnd;
  } else if ((axis.states & kOnCcwLimit) != 0) {
    setup.place = axis.travel.ccwEnd;
  } else {
    setup.place = axis.position.value_or(0);
    // Both ends belong to the travel: with the default range, position 100000 is accepted and
    // 100001 refused.
    if (setup.place < axis.travel.ccwEnd || setup.place > axis.travel.cwEnd) {
      error = name + "position " + std::to_string(setup.place) + " lies outside its travel " +
              std::to_string(axis.travel.ccwEnd) + "," + std::to_string(axis.travel.cwEnd);
      return false;
    }
  }
  setup.count = axis.position.value_or(setup.place);
  setup.ccwSoftLimit = axis.ccwSoftLimit;
  setup.cwSoftLimit = axis.cwSoftLimit;
  if ((axis.states & kOnCwSoftLimit) != 0) setup.cwSoftLimit = setup.count;
  if ((axis.states & kOnCcwSoftLimit) != 0) setup.ccwSoftLimit = setup.count;
  // Checked last because one side may come from --soft-limits and the other from a state: "1:50,"
  // with cw-soft-limit at count 0 gives CCW 50 and CW 0, and is refused. Equal limits are refused
  // too.
  if (setup.ccwSoftLimit && setup.cwSoftLimit && *setup.ccwSoftLimit >= *setup.cwSoftLimit) {
    error = name + "the CCW software limit must lie below the CW one";
    return false;
  }
  return true;
}

}  // namespace

std::span<const OptionRule> OptionTable() { return kOptions; }

OptionsResult ParseOptions(Simulator simulator, const std::vector<std::string>& args,
                           Options& options, std::string& error) {
  OptionReading reading{options};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    const OptionRule* option = Find(simulator, name);
    if (option == nullptr) {
      error = "unknown option " + name;
      return OptionsResult::kWrong;
    }
    std::string value;
    if (!option->value.empty()) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return OptionsResult::kWrong;
      }
      // The value is taken whatever it looks like, even when it begins with dashes, and advancing
      // `i` keeps it from being read as an option.
      value = args[++i];
    }
    // A reader that leaves `error` empty asks for the table's refusal text, so text left from
    // before must not pass for its reason.
    error.clear();
    if (!option->read(value, reading, error)) {
      if (error.empty()) {
        error =
            "not a value of " + name + ": \"" + value + "\" (" + std::string(option->refusal) + ")";
      }
      return OptionsResult::kWrong;
    }
    // Returns before later arguments are looked at and before the axes are worked out: "--help
    // --bogus" shows the help, "--bogus --help" is an error.
    if (reading.help) return OptionsResult::kHelp;
  }
  for (std::size_t i = 0; i < reading.axes.size(); ++i) {
    if (!WorkOut(static_cast<int>(i) + 1, reading.axes[i], options.axes[i], error)) {
      return OptionsResult::kWrong;
    }
  }
  return OptionsResult::kRun;
}

std::string OptionsHelp(Simulator simulator) {
  std::string out = "Options:\n";
  AppendOptions(out, simulator, false);
  out +=
      "\n"
      "How the axes stand at start. N is the axis number, 1 to 6 for X, Y, Z, U, V, W;\n"
      "each option may be given for several axes. Places are in pulses from the axis's\n"
      "origin sensor, CW positive.\n";
  AppendOptions(out, simulator, true);
  // Continues the list of states, which relies on --state being the last axis row of kOptions.
  out +=
      "    On an end of its travel an axis counts the end's place unless --position\n"
      "    gives another count.\n";
  return out;
}

}  // namespace sim
