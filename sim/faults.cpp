/*
 * Reads one --fault option into a FaultRule and holds the help text for these options.
 * ReadFaultRule cuts the option at its commas: the piece before the first names the fault, found
 * in kFaults, and may carry a value, which ReadValue checks or replaces by a default; each later
 * piece goes to ReadSetting. The fault has to be known before its value is read, since the meaning
 * and limits of the value depend on it. A piece that cannot be read fails the whole option, with
 * the reason in `error`.
 */
#include "faults.h"

#include <limits>

#include "decimal.h"

namespace sim {

// The defaults and limits quoted here are typed out, so a change to the constants below has to be
// made here as well: 4194304, for one, is kDefaultFloodBytes, 4 << 20.
const char* const kFaultUsage =
    "\n"
    "Faults on demand. Each --fault makes the controller misbehave in one way; several\n"
    "may be given, and the first that is on and applies to a reply shapes it.\n"
    "  --fault NAME[=VALUE][,on=KINDS][,after=LINES][,times=COUNT]\n"
    "    no-cr            the reply goes out without its carriage return\n"
    "    late[=MS]        the reply goes out MS milliseconds after its query came\n"
    "                     (default 1500, past the host's one-second deadline)\n"
    "    trickle[=MS]     the reply goes out one byte at a time, MS milliseconds\n"
    "                     between bytes (default 300)\n"
    "    not-number[=TEXT]  TEXT goes out in place of the reply (default ERR; may be\n"
    "                     empty, as in not-number=, or a text like NaN or 12abc)\n"
    "    huge[=DIGITS]    a number of DIGITS nines, beyond every integer and floating\n"
    "                     range, in place of the reply (default 400; -DIGITS for a\n"
    "                     negative one; 1 to 1000000 digits)\n"
    "    flood[=BYTES]    BYTES bytes without a carriage return (every other byte\n"
    "                     value in turn) in place of the reply (default 4194304)\n"
    "    silent           no reply at all\n"
    "    vanish[=MS]      the device is withdrawn when the line comes, as an unplugged\n"
    "                     cable takes it away: that line and any after it in the same\n"
    "                     read are lost, and the host's transfers fail from then on.\n"
    "                     It is published again MS milliseconds later (a host must open\n"
    "                     it anew); without MS it stays away. The controller itself\n"
    "                     goes on meanwhile: a move under way runs on.\n"
    "  on=KINDS     what the fault applies to, kinds joined by +: idn (\"*IDN?\"),\n"
    "               status (SB1? SB2? SB3?), position (Position?), motion\n"
    "               (\"MotionAll?\"), command (a line without a query; vanish only),\n"
    "               or any (the default)\n"
    "  after=LINES  the fault is off for the first LINES lines received and on from\n"
    "               the next one (default 0)\n"
    "  times=COUNT  the fault shapes COUNT replies (vanish: happens COUNT times), then\n"
    "               is off again (default: no end)\n"
    "For example --fault late,on=status,after=2,times=1 makes the first status reply\n"
    "after the second line late, and --fault vanish=3000,on=motion,after=2 takes the\n"
    "device away at the first motion query after the second line and brings it back\n"
    "three seconds later. The log notes each fault with \"! fault: ...\".\n";

namespace {

constexpr std::chrono::milliseconds kDefaultLate{1500};
constexpr std::chrono::milliseconds kDefaultTrickleGap{300};
constexpr const char* kDefaultNotNumber = "ERR";
constexpr std::size_t kDefaultHugeDigits = 400;
constexpr std::size_t kMostHugeDigits = 1000000;
constexpr std::size_t kDefaultFloodBytes = std::size_t{4} << 20;
constexpr std::size_t kMostFloodBytes = std::size_t{256} << 20;
constexpr std::uint64_t kMostMilliseconds = 86400000;  // a day

struct FaultName {
  std::string_view name;
  Fault fault;
};
// ReadFaultRule knows a fault only by its entry here. A new Fault also needs a case in ReadValue,
// which otherwise refuses it.
constexpr FaultName kFaults[] = {
    {"no-cr", Fault::kNoCarriageReturn}, {"late", Fault::kLate},     {"trickle", Fault::kTrickle},
    {"not-number", Fault::kNotNumber},   {"huge", Fault::kHuge},     {"flood", Fault::kFlood},
    {"silent", Fault::kSilent},          {"vanish", Fault::kVanish},
};

struct KindName {
  std::string_view name;
  unsigned kinds;
};
constexpr KindName kKinds[] = {
    {"idn", kIdentityLine},  {"status", kStatusLine},   {"position", kPositionLine},
    {"motion", kMotionLine}, {"command", kCommandLine}, {"any", kEveryLine},
};

// A number above `most` is refused, not clamped. The limits keep the callers' conversions to
// milliseconds and sizes from overflowing.
std::optional<std::uint64_t> ReadCount(std::string_view text, std::uint64_t most) {
  const std::optional<std::uint64_t> value = ReadDecimal<std::uint64_t>(text);
  if (!value || *value > most) return std::nullopt;
  return value;
}

// Takes one name per turn, up to the next plus sign. status+position gives 2 | 4 = 6; a repeated
// name changes nothing, but an empty one, as in "status+", matches no entry and fails the whole
// list.
std::optional<unsigned> ReadKinds(std::string_view text) {
  unsigned kinds = 0;
  for (;;) {
    const std::size_t plus = text.find('+');
    const std::string_view name = text.substr(0, plus);
    bool known = false;
    for (const KindName& kind : kKinds) {
      if (kind.name == name) {
        kinds |= kind.kinds;
        known = true;
      }
    }
    if (!known) return std::nullopt;
    if (plus == std::string_view::npos) return kinds;
    text.remove_prefix(plus + 1);
  }
}

// Reads the fault's own value (after "NAME="), or sets its default when there is none.
bool ReadValue(std::optional<std::string_view> value, FaultRule& rule) {
  switch (rule.fault) {
    case Fault::kNoCarriageReturn:
    case Fault::kSilent:
      // Even an empty value counts as given, so "no-cr=" is refused.
      return !value;
    case Fault::kLate:
    case Fault::kTrickle: {
      rule.span = rule.fault == Fault::kLate ? kDefaultLate : kDefaultTrickleGap;
      if (!value) return true;
      // The limit is one minute here, against a day for vanish. On failure the span still holds
      // the default, but the caller drops the rule.
      const std::optional<std::uint64_t> ms = ReadCount(*value, 60000);
      if (ms) rule.span = std::chrono::milliseconds(*ms);
      return ms.has_value();
    }
    case Fault::kVanish: {
      // The span stays empty, which FaultInjector::Take passes on as a device that is gone for
      // good.
      if (!value) return true;
      const std::optional<std::uint64_t> ms = ReadCount(*value, kMostMilliseconds);
      if (ms) rule.span = std::chrono::milliseconds(*ms);
      return ms.has_value();
    }
    case Fault::kNotNumber:
      rule.text = value ? std::string(*value) : kDefaultNotNumber;
      // A carriage return inside the text would end the line early and turn one reply into two.
      return rule.text.find('\r') == std::string::npos;
    case Fault::kHuge: {
      std::string_view digits = value.value_or("");
      const bool negative = !digits.empty() && digits.front() == '-';
      if (negative) digits.remove_prefix(1);
      std::optional<std::uint64_t> count = kDefaultHugeDigits;
      // The minus sign is off by now, so only the number of digits is read: -3 gives a count of 3
      // and the text -999. A count of zero is refused below, as it would leave no digits at all.
      if (value) count = ReadCount(digits, kMostHugeDigits);
      if (!count || *count == 0) return false;
      rule.text =
          std::string(negative ? "-" : "") + std::string(static_cast<std::size_t>(*count), '9');
      return true;
    }
    case Fault::kFlood: {
      std::optional<std::uint64_t> count = kDefaultFloodBytes;
      if (value) count = ReadCount(*value, kMostFloodBytes);
      if (!count || *count == 0) return false;
      rule.bytes = static_cast<std::size_t>(*count);
      return true;
    }
  }
  return false;
}

// Reads one ",key=value" setting into `rule`.
bool ReadSetting(std::string_view setting, FaultRule& rule, std::string& error) {
  const std::size_t equals = setting.find('=');
  const std::string_view key = setting.substr(0, equals);
  const std::string_view value =
      equals == std::string_view::npos ? std::string_view() : setting.substr(equals + 1);
  if (key == "on") {
    const std::optional<unsigned> kinds = ReadKinds(value);
    if (!kinds) {
      error = "not a kind of line: \"" + std::string(value) +
              "\" (idn, status, position, motion, command or any, joined by +)";
      return false;
    }
    // Assigned, not joined to what was there: of two on= settings in one option the later one
    // holds.
    rule.kinds = *kinds;
    return true;
  }
  if (key == "after" || key == "times") {
    const std::optional<std::uint64_t> count =
        ReadCount(value, std::numeric_limits<std::int64_t>::max());
    // times=0 is refused because such a rule could never be on, while after=0 is simply the
    // default.
    if (!count || (key == "times" && *count == 0)) {
      error = "not a count for " + std::string(key) + ": \"" + std::string(value) + "\"";
      return false;
    }
    if (key == "after") {
      rule.after = *count;
    } else {
      rule.times = *count;
    }
    return true;
  }
  error = "unknown setting \"" + std::string(setting) + "\" (on=, after= or times=)";
  return false;
}

}  // namespace

// For late=2000,on=status,after=2 the head is late=2000, the name late and the value 2000; the
// settings on=status and after=2 are then read in turn.
std::optional<FaultRule> ReadFaultRule(std::string_view text, std::string& error) {
  FaultRule rule;
  const std::size_t comma = text.find(',');
  const std::string_view head = text.substr(0, comma);
  const std::size_t equals = head.find('=');
  const std::string_view name = head.substr(0, equals);
  const FaultName* found = nullptr;
  for (const FaultName& fault : kFaults) {
    if (fault.name == name) found = &fault;
  }
  if (found == nullptr) {
    error = "not a fault: \"" + std::string(name) +
            "\" (no-cr, late, trickle, not-number, huge, flood, silent or vanish)";
    return std::nullopt;
  }
  rule.fault = found->fault;
  // Optional, to tell "not-number", which takes the default ERR, from "not-number=", which sends
  // an empty text.
  std::optional<std::string_view> value;
  if (equals != std::string_view::npos) value = head.substr(equals + 1);
  if (!ReadValue(value, rule)) {
    error = "not a value of the fault " + std::string(name) + ": \"" + std::string(head) +
            "\" (see --help)";
    return std::nullopt;
  }
  std::string_view rest = comma == std::string_view::npos ? "" : text.substr(comma);
  // On each turn `rest` starts with a comma. A trailing one, as in "late,", therefore leaves an
  // empty setting, which ReadSetting refuses.
  while (!rest.empty()) {
    rest.remove_prefix(1);  // the comma
    const std::size_t next = rest.find(',');
    if (!ReadSetting(rest.substr(0, next), rule, error)) return std::nullopt;
    rest = next == std::string_view::npos ? "" : rest.substr(next);
  }
  // on=command+status is 16 | 2 = 18 and is refused for a fault that shapes replies, since its
  // command part could never take effect. kEveryLine holds the command bit as well, but it is the
  // default and so is let through.
  if ((rule.kinds & kCommandLine) != 0 && rule.kinds != kEveryLine &&
      rule.fault != Fault::kVanish) {
    error = "a command line gets no reply to shape: on=command is for vanish only";
    return std::nullopt;
  }
  return rule;
}

}  // namespace sim
