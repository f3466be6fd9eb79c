/*
 * Turns the command line into Options in two stages. ParseOptions walks the arguments as options
 * with their values, stores the program-wide ones directly and gathers the per-axis ones in
 * AxisOptions through ReadAxis and ReadAxisOption. WorkOut makes an AxisSetup of each AxisOptions
 * only after the last argument, because travel, position, limits and states depend on one another
 * and may be given in any order. Parsing stops at the first error, with its reason in `error`.
 */
#include "options.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "decimal.h"

namespace sim {

// The text repeats values that the code holds elsewhere, such as the range in ReadMilliseconds,
// the names in kStates, the defaults in Options and the 100 pulses of kBackOff. A change to one of
// them has to be made here too.
const char* const kUsage =
    "Usage: k450sim [OPTION]...\n"
    "Stands in for a K450 stage controller on USB until SIGINT or SIGTERM.\n"
    "\n"
    "  --name NAME       name of the device directory (default K450_0001): 1 to 64\n"
    "                    printable characters, no blank, slash or backslash\n"
    "  --idn TEXT        reply to the identity query \"*IDN?\"\n"
    "                    (default VELTRA,K450,SIM,1.0)\n"
    "  --log FILE        append every line received, every reply sent and every\n"
    "                    refusal to FILE\n"
    "  --log-limit BYTES when FILE would pass BYTES bytes, rename it to FILE.1\n"
    "                    (replacing an older one) and begin FILE anew with a note;\n"
    "                    1 or more (default 67108864, 64 MiB)\n"
    "  --reply-delay MS  send each reply MS milliseconds after its query came, about\n"
    "                    what a USB device takes; fractions allowed, 0 to 60000\n"
    "                    (default 1; 0 answers at once, for benchmarks)\n"
    "  --fault FAULT     misbehave on demand (see Faults on demand below)\n"
    "  --help            show this text\n"
    "\n"
    "How the axes stand at start. N is the axis number, 1 to 6 for X, Y, Z, U, V, W;\n"
    "each option may be given for several axes. Places are in pulses from the axis's\n"
    "origin sensor, CW positive.\n"
    "  --position N:COUNT       the position count; the axis stands at place COUNT\n"
    "                           (default 0, on the origin sensor)\n"
    "  --travel N:CCW,CW        the ends of the travel, where the limit sensors sit;\n"
    "                           CCW < 0 < CW (default -100000,100000)\n"
    "  --soft-limits N:CCW,CW   software limits on the position count; a side left\n"
    "                           empty has none (default none)\n"
    "  --state N:STATE          STATE is one of:\n"
    "      unselectable     the axis cannot be selected (SB3 bit 0 clear) and does\n"
    "                       not move\n"
    "      disconnected     its stage is not connected (SB1 bit 1, SB2 bits 0 and 1)\n"
    "                       and it does not move\n"
    "      cw-limit         it stands on the CW limit sensor at the CW end of its\n"
    "                       travel (SB1 bit 1, SB2 bit 0)\n"
    "      ccw-limit        it stands on the CCW limit sensor (SB1 bit 1, SB2 bit 1)\n"
    "      cw-soft-limit    its CW software limit is set at its position count\n"
    "                       (SB1 bit 2, SB2 bit 2)\n"
    "      ccw-soft-limit   its CCW software limit is set at its position count\n"
    "                       (SB1 bit 2, SB2 bit 3)\n"
    "    On an end of its travel an axis counts the end's place unless --position\n"
    "    gives another count.\n"
    "\n"
    "Status registers. SB3: bit 0 the axis can be selected. SB1: bit 6 moving, bit 4\n"
    "origin return (without bit 6), bit 1 a limit sensor or the stage (cause in SB2\n"
    "bits 0 and 1), bit 2 a software limit (cause in SB2 bits 2 and 3). SB2: bit 0\n"
    "CW limit, bit 1 CCW limit, both together the stage is not connected, bit 2 CW\n"
    "software limit, bit 3 CCW software limit. A limit is reported while the axis\n"
    "stands on or beyond it. \"MotionAll?\" answers 0 when no axis moves, else the\n"
    "moving axes as bits: 1 X, 2 Y, 4 Z, 8 U, 16 V, 32 W.\n"
    "\n"
    "Moves. \"GO CW\" / \"Go CCW\" move the Pulse count; \"GO ORG\" returns to the origin\n"
    "by the method of Memsw0 (1 to 12, default 1). Each move starts at the initial\n"
    "speed LSpeed0 (pulses per second), speeds up evenly to the driving speed FSpeed0\n"
    "(pulses per second) within Rate0 milliseconds, and slows down again over the\n"
    "same time to stop on its last pulse; a short move turns back down before it\n"
    "reaches FSpeed0, and one with FSpeed0 not above LSpeed0 runs at FSpeed0. A move\n"
    "that reaches an end of the travel or a software limit stops there at once and\n"
    "reports it. \"Stop 0\" stops every axis at once, where it is. An axis refuses to\n"
    "start while it moves, cannot be selected, has no stage, or stands on the limit\n"
    "it would move towards; refusals are noted in the log. No preset while moving.\n"
    "\n"
    "Origin-return methods (Memsw0 k). Each ends on the origin sensor, place 0, and\n"
    "sets the count to 0; software limits do not apply.\n"
    "    k  search  first              then\n"
    "    1  CW      -                  stop on the sensor\n"
    "    2  CCW     -                  stop on the sensor\n"
    "    3  CW      -                  back off CCW 100, approach again CW at LSpeed0\n"
    "    4  CCW     -                  back off CW 100, approach again CCW at LSpeed0\n"
    "    5  CW      -                  run on CW 100, come back CCW at LSpeed0\n"
    "    6  CCW     -                  run on CCW 100, come back CW at LSpeed0\n"
    "    7  CW      to the CCW end     stop on the sensor\n"
    "    8  CCW     to the CW end      stop on the sensor\n"
    "    9  CW      to the CCW end     as 3\n"
    "   10  CCW     to the CW end      as 4\n"
    "   11  CW      to the CCW end     as 5\n"
    "   12  CCW     to the CW end      as 6\n"
    "A search that starts with the sensor behind the axis runs on to the end of the\n"
    "travel, turns, passes the sensor by 100 pulses and comes back to it.\n"
    "\n"
    "The device is published under $STGLINK_DEVICE_ROOT, else\n"
    "$XDG_RUNTIME_DIR/stglink, else /tmp/stglink-<uid>. When ready, k450sim prints\n"
    "the device path on one line.\n";

namespace {

// Each state is a bit of its own, so that one axis can have several at once, such as unselectable
// and cw-limit. WorkOut rejects the pairs that exclude each other.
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
};
constexpr StateName kStates[] = {
    {"unselectable", kUnselectable},   {"disconnected", kDisconnected},
    {"cw-limit", kOnCwLimit},          {"ccw-limit", kOnCcwLimit},
    {"cw-soft-limit", kOnCwSoftLimit}, {"ccw-soft-limit", kOnCcwSoftLimit},
};

// What the options say of one axis, before it is worked out.
struct AxisOptions {
  // Kept apart from 0 when not given: an axis on an end of its travel then counts the end's place,
  // while an explicit 0 makes it count 0 there.
  std::optional<std::int32_t> position;
  TravelRange travel;
  // An empty value means no limit on that side. WorkOut also needs to know whether one was given,
  // to refuse it beside the matching soft-limit state.
  std::optional<std::int64_t> ccwSoftLimit;
  std::optional<std::int64_t> cwSoftLimit;
  unsigned states = 0;
};

std::optional<double> ReadMilliseconds(std::string_view text) {
  const std::optional<double> value = ReadDouble(text, std::chars_format::fixed);
  // The range test is written as a negation so that a NaN, for which both comparisons are false,
  // is refused as well.
  if (!value || !(*value >= 0 && *value <= 60000)) return std::nullopt;
  return value;
}

// "N:REST": the axis index (0 to 5) and REST.
std::optional<std::size_t> ReadAxis(std::string_view value, std::string_view& rest) {
  const std::size_t colon = value.find(':');
  // The colon must be the second character, which also proves that value[0] exists, since an empty
  // text gives npos. "3:500" yields index 2 and the rest "500"; "12:5" and "0:5" are refused.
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
  // An empty side passes only when it is allowed; text that is present but is no number fails in
  // either case. So "-50," leaves `second` unset, while "-50,x" is refused.
  const bool aOk = first || (emptyAllowed && a.empty());
  const bool bOk = second || (emptyAllowed && b.empty());
  return aOk && bOk;
}

// Reads the value of one axis option into `axis`; false when it cannot be.
bool ReadAxisOption(std::string_view option, std::string_view rest, AxisOptions& axis) {
  if (option == "--position") {
    // Given again for the same axis, the option replaces the earlier value, and so do --travel and
    // --soft-limits. Only --state adds up.
    axis.position = ReadDecimal<std::int32_t>(rest);
    return axis.position.has_value();
  }
  if (option == "--travel") {
    std::optional<std::int32_t> ccw;
    std::optional<std::int32_t> cw;
    // With empty sides not allowed, a successful ReadPair leaves both numbers set, so they can be
    // dereferenced after it. The ends must enclose the origin strictly: "0,500" is refused. Origin
    // returns build on this, as they expect room on both sides of place 0.
    if (!ReadPair(rest, false, ccw, cw) || !(*ccw < 0 && *cw > 0)) return false;
    axis.travel = TravelRange{*ccw, *cw};
    return true;
  }
  if (option == "--soft-limits") {
    std::optional<std::int32_t> ccw;
    std::optional<std::int32_t> cw;
    if (!ReadPair(rest, true, ccw, cw)) return false;
    // Both sides are overwritten, even by nothing: "-50," after "-80,90" leaves a CCW limit of -50
    // and no CW limit.
    axis.ccwSoftLimit = ccw;
    axis.cwSoftLimit = cw;
    return true;
  }
  if (option == "--state") {
    for (const StateName& state : kStates) {
      if (state.name == rest) {
        // Added to the states already given, so repeating --state for an axis combines them.
        axis.states |= state.state;
        return true;
      }
    }
  }
  // Reached for a state name that is not in kStates. The caller words the message, so `error` is
  // not touched here.
  return false;
}

// How axis `number` stands as its options say; false with `error` set when they contradict
// each other.
bool WorkOut(int number, const AxisOptions& axis, AxisSetup& setup, std::string& error) {
  const std::string name = "axis " + std::to_string(number) + ": ";
  // Each of these states puts the axis at its own end of the travel, and it can have only one
  // place.
  if ((axis.states & kOnCwLimit) != 0 && (axis.states & kOnCcwLimit) != 0) {
    error = name + "cw-limit and ccw-limit cannot both hold";
    return false;
  }
  if ((axis.states & kOnCwSoftLimit) != 0 && (axis.states & kOnCcwSoftLimit) != 0) {
    error = name + "cw-soft-limit and ccw-soft-limit cannot both hold";
    return false;
  }
  // The state derives the limit from the count further down and would silently overwrite the one
  // given. The limit on the other side may still come from --soft-limits.
  if (((axis.states & kOnCwSoftLimit) != 0 && axis.cwSoftLimit) ||
      ((axis.states & kOnCcwSoftLimit) != 0 && axis.ccwSoftLimit)) {
    error = name + "a soft-limit state sets that software limit at the count; leave it out of " +
            "--soft-limits";
    return false;
  }
  setup.selectable = (axis.states & kUnselectable) == 0;
  setup.connected = (axis.states & kDisconnected) == 0;
  setup.travel = axis.travel;
  // A limit state decides the place, whatever --position says. With travel -500,800 and cw-limit
  // the axis stands at 800; --position 20 then changes only its count.
  if ((axis.states & kOnCwLimit) != 0) {
    setup.place = axis.travel.cwEnd;
  } else if ((axis.states & kOnCcwLimit) != 0) {
    setup.place = axis.travel.ccwEnd;
  } else {
    setup.place = axis.position.value_or(0);
    // Checked only here because a place taken from an end of the travel is within it by
    // definition. Both ends themselves are allowed.
    if (setup.place < axis.travel.ccwEnd || setup.place > axis.travel.cwEnd) {
      error = name + "position " + std::to_string(setup.place) + " lies outside its travel " +
              std::to_string(axis.travel.ccwEnd) + "," + std::to_string(axis.travel.cwEnd);
      return false;
    }
  }
  // Must follow the choice of the place, which is the count when no position was given. Away from
  // the limit states the two are equal.
  setup.count = axis.position.value_or(setup.place);
  setup.ccwSoftLimit = axis.ccwSoftLimit;
  setup.cwSoftLimit = axis.cwSoftLimit;
  // Needs the final count, so it comes after that is set. With cw-limit, cw-soft-limit and a CW
  // end of 800, the software limit becomes 800 too.
  if ((axis.states & kOnCwSoftLimit) != 0) setup.cwSoftLimit = setup.count;
  if ((axis.states & kOnCcwSoftLimit) != 0) setup.ccwSoftLimit = setup.count;
  // Tested last so that limits derived from a state are covered: cw-soft-limit at count 0 together
  // with a CCW limit of 50 fails, since 50 >= 0. Equal limits are refused too.
  if (setup.ccwSoftLimit && setup.cwSoftLimit && *setup.ccwSoftLimit >= *setup.cwSoftLimit) {
    error = name + "the CCW software limit must lie below the CW one";
    return false;
  }
  return true;
}

}  // namespace

// On kHelp or kWrong `options` may already hold some of the values, as they are stored while
// reading. The axes are filled in only when all arguments have been read without an error.
OptionsResult ParseOptions(const std::vector<std::string>& args, Options& options,
                           std::string& error) {
  std::array<AxisOptions, kAxisCount> axes;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    // Takes effect when the walk reaches it, so an error in an earlier argument is reported
    // instead. Where an option expects its value, "--help" is taken as that value.
    if (option == "--help" || option == "-h") return OptionsResult::kHelp;
    // Tested before the value is looked for, so that an unknown last argument is called unknown
    // rather than lacking a value. A new option must be added here; without a branch of its own
    // below it would be read as an axis option.
    const bool known = option == "--name" || option == "--idn" || option == "--log" ||
                       option == "--log-limit" || option == "--reply-delay" ||
                       option == "--position" || option == "--travel" ||
                       option == "--soft-limits" || option == "--state" || option == "--fault";
    if (!known) {
      error = "unknown option " + option;
      return OptionsResult::kWrong;
    }
    if (i + 1 >= args.size()) {
      error = option + " needs a value";
      return OptionsResult::kWrong;
    }
    // Steps past the value, so that the loop goes on with the next option. The value is taken as
    // it is, even when it begins with dashes.
    const std::string& value = args[++i];
    if (option == "--name") {
      options.name = value;
    } else if (option == "--idn") {
      options.identity = value;
    } else if (option == "--log") {
      options.logPath = value;
    } else if (option == "--log-limit") {
      const std::optional<std::uint64_t> bytes = ReadDecimal<std::uint64_t>(value);
      if (!bytes || *bytes == 0) {
        error = "not a value of --log-limit: \"" + value + "\" (a number of bytes, 1 or more)";
        return OptionsResult::kWrong;
      }
      options.logLimit = *bytes;
    } else if (option == "--reply-delay") {
      const std::optional<double> ms = ReadMilliseconds(value);
      if (!ms) {
        error = "not a value of --reply-delay: \"" + value + "\" (0 to 60000 milliseconds)";
        return OptionsResult::kWrong;
      }
      // The cast drops fractions of a nanosecond: 0.25 ms becomes 250000 ns.
      options.replyDelay = std::chrono::duration_cast<std::chrono::nanoseconds>(
          std::chrono::duration<double, std::milli>(*ms));
    } else if (option == "--fault") {
      std::optional<FaultRule> rule = ReadFaultRule(value, error);
      if (!rule) {
        // ReadFaultRule has left its reason in `error`; the right side is built from it before the
        // assignment replaces it.
        error = "--fault " + value + ": " + error;
        return OptionsResult::kWrong;
      }
      options.faults.push_back(std::move(*rule));
    } else {
      std::string_view rest;
      const std::optional<std::size_t> axis = ReadAxis(value, rest);
      // The order of the tests matters: axes is indexed only once ReadAxis has given an index, and
      // `rest` is set only then.
      if (!axis || !ReadAxisOption(option, rest, axes[*axis])) {
        error = "not a value of " + option + ": \"" + value + "\" (see --help)";
        return OptionsResult::kWrong;
      }
    }
  }
  // Axes without options go through WorkOut as well, which gives them the default travel and place
  // 0. When several axes are contradictory, the lowest number is reported.
  for (std::size_t i = 0; i < axes.size(); ++i) {
    if (!WorkOut(static_cast<int>(i) + 1, axes[i], options.axes[i], error)) {
      return OptionsResult::kWrong;
    }
  }
  return OptionsResult::kRun;
}

}  // namespace sim
