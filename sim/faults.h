// Faults on demand: the ways in which the simulated controller can be told to misbehave,
// read from the program's --fault options.
#ifndef SIM_FAULTS_H
#define SIM_FAULTS_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The kinds of the replies that the line `text` asks for, in their order, and the kinds of
// the line as a whole. What the controller will not read counts as a command.
struct LineKinds {
  std::vector<LineKind> replies;
  unsigned line = kCommandLine;
};
LineKinds KindsOf(std::string_view text);

// The bytes of a flood: every byte value but the carriage return, in turn.
std::string FloodBytes(std::size_t count);
// Bytes `offset` onwards of a flood, at most `most` of them and never more than about
// 64 KiB at a time: a flood is never held whole.
std::string_view FloodSpan(std::size_t offset, std::size_t most);

// What --help shows of the faults.
extern const char* const kFaultUsage;

}  // namespace sim

#endif
