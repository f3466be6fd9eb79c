// Faults on demand: the ways in which the simulated controller can be told to misbehave,
// read from the program's --fault options.
#ifndef SIM_FAULTS_H
#define SIM_FAULTS_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sim {

enum class Fault {
  kNoCarriageReturn,  // the reply goes out without its carriage return
  kLate,              // the reply goes out `span` after its query came
  kTrickle,           // the reply goes out one byte at a time, `span` between bytes
  kNotNumber,         // `text` goes out in place of the reply
  kHuge,              // `text`, a number beyond every integer range, in place of the reply
  kFlood,             // `bytes` bytes without a carriage return in place of the reply
  kSilent,            // no reply at all
  kVanish,            // the device is withdrawn; published again after `span`, if given
};

// The kinds of line a fault can be chosen for, as bits. A reply is of the kind of the query
// it answers; a line is of the kinds of its queries, or a command when it has none.
enum LineKind : unsigned {
  kIdentityLine = 1u << 0,  // "*IDN?"
  kStatusLine = 1u << 1,    // "SB1?", "SB2?", "SB3?"
  kPositionLine = 1u << 2,  // "Position?"
  kMotionLine = 1u << 3,    // "MotionAll?"
  kCommandLine = 1u << 4,   // a line without a query: moves, stop, settings, preset
};
inline constexpr unsigned kEveryLine =
    kIdentityLine | kStatusLine | kPositionLine | kMotionLine | kCommandLine;

// One --fault option.
struct FaultRule {
  Fault fault = Fault::kSilent;
  unsigned kinds = kEveryLine;  // what it applies to
  std::uint64_t after = 0;      // it is on from the line after this many lines received
  // How many replies it shapes (lines, for kVanish) before it is off again; no end if none.
  std::optional<std::uint64_t> times;
  // kLate: the delay; kTrickle: the gap between bytes; kVanish: the time away (none:
  // away for good).
  std::optional<std::chrono::milliseconds> span;
  std::string text;       // kNotNumber, kHuge: what goes out in place of the reply
  std::size_t bytes = 0;  // kFlood
  bool operator==(const FaultRule&) const = default;
};

// Reads the value of one --fault option; nullopt with the reason in `error` when it cannot
// be read.
std::optional<FaultRule> ReadFaultRule(std::string_view text, std::string& error);

// Every fault, in the order the help lists them.
inline constexpr Fault kEveryFault[] = {
    Fault::kNoCarriageReturn, Fault::kLate,   Fault::kTrickle,
    Fault::kNotNumber,        Fault::kHuge,   Fault::kFlood,
    Fault::kSilent,           Fault::kVanish,
};

// What --help shows of the faults ("Faults on demand"): the form of --fault, each fault of
// `served` and the settings they share.
std::string FaultsHelp(std::span<const Fault> served);

}  // namespace sim

#endif
