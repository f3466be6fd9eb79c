// The cases of the status and position display, shared by the suite that runs the decision
// on exchanges in memory and the one that runs the window against a controller on real
// sockets. The texts are written out here as the operator sees them.
#ifndef TESTS_SUPPORT_DISPLAY_CASES_H
#define TESTS_SUPPORT_DISPLAY_CASES_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// The replies of the controller to the status queries, one for each query the panel must
// send (SB3, then SB1, then SB2), and the text the status box then shows; nullptr when it
// keeps the text it showed before.
struct StatusCase {
  const char* name;
  std::vector<std::string> replies;
  const char* text;
};

inline constexpr const char* kKeepsItsText = nullptr;

// The status queries of `axis`, the first `count` of them in the order they are sent.
inline std::vector<std::string> StatusLines(int axis, std::size_t count) {
  const std::string address = "Axis" + std::to_string(axis);
  std::vector<std::string> lines{address + ":SB3?", address + ":SB1?", address + ":SB2?"};
  lines.resize(count);
  return lines;
}

inline const std::vector<StatusCase>& StatusCases() {
  static const std::vector<StatusCase> cases{
      // SB3 bit 0 clear: nothing else is asked.
      {"SB3Zero", {"0"}, "Axis selection is impossible"},
      {"SB3OtherBitsOnly", {"2"}, "Axis selection is impossible"},
      {"SB3NoNumber", {"abc"}, "Axis selection is impossible"},
      {"SB3EmptyLine", {""}, "Axis selection is impossible"},
      {"SB3HalfRoundsDownToEven", {"2.5"}, "Axis selection is impossible"},
      {"SB3HalfRoundsUpToEven", {"3.5"}, "Axis selection is impossible"},
      // Beyond 32 bits: the nearest limit, odd above, even below; never wrapped.
      {"SB3AboveRangeIsHighest", {"4294967296", "0"}, "Stop"},
      {"SB3BelowRangeIsLowest", {"-4294967297"}, "Axis selection is impossible"},
      // SB1 decides alone.
      {"SB1Moving", {"1", "64"}, "Moving"},
      {"SB1MovingAndOrigin", {"1", "80"}, "Moving"},
      {"SB1MovingOverCause", {"3", "70"}, "Moving"},
      {"SB1AllBits", {"-1", "-1"}, "Moving"},
      {"SB1OriginDetection", {"1", "16"}, "Origin detection"},
      {"SB1OriginOverCause", {"1", "22"}, "Origin detection"},
      {"SB1Zero", {"1", "0"}, "Stop"},
      {"SB1Bit0", {"1", "1"}, "Stop"},
      {"SB1Bit3", {"1", "8"}, "Stop"},
      {"SB1Bit5", {"1", "32"}, "Stop"},
      {"SB1Bit7", {"1", "128"}, "Stop"},
      {"SB1NoNumber", {"1", "ready"}, "Stop"},
      {"SB1EmptyLine", {"1", ""}, "Stop"},
      {"SB1NegativeHalfRoundsToZero", {"1", "-0.5"}, "Stop"},
      // Beyond 16 bits: the nearest limit (32767 has bit 6, -32768 none of the four).
      {"SB1AboveRangeIsHighest", {"1", "1e400"}, "Moving"},
      {"SB1BelowRangeIsLowest", {"1", "-40000"}, "Stop"},
      // SB1 bit 1 or 2: SB2 gives the cause.
      {"SB2NotConnected", {"1", "2", "3"}, "The stage has not been connected."},
      {"SB2NotConnectedWithSoftwareLimit", {"1", "4", "7"}, "The stage has not been connected."},
      {"SB2AllBits", {"1", "6", "-1"}, "The stage has not been connected."},
      {"SB2CWLimit", {"1", "2", "1"}, "The CW limit has been detected."},
      {"SB2CWLimitOverSoftwareLimit", {"1", "6", "5"}, "The CW limit has been detected."},
      {"SB2CCWLimit", {"1", "4", "2"}, "The CCW limit has been detected."},
      {"SB2CCWLimitOverSoftwareLimit", {"1", "2", "6"}, "The CCW limit has been detected."},
      {"SB2CWSoftwareLimit", {"1", "6", "4"}, "The CW software limit has been detected."},
      {"SB2CWSoftwareLimitOverCCW", {"1", "2", "12"}, "The CW software limit has been detected."},
      {"SB2CCWSoftwareLimit", {"1", "2", "8"}, "The CCW software limit has been detected."},
      {"SB2NoCause", {"1", "2", "0"}, kKeepsItsText},
      {"SB2OtherBitsOnly", {"1", "4", "16"}, kKeepsItsText},
      {"SB2NoNumber", {"1", "6", "none"}, kKeepsItsText},
      // Halves to even before the bits are tested: 1.5 and 2.5 give 2, 3.5 gives 4.
      {"SB1HalfRoundsUpToEvenTwo", {"1", "1.5", "1"}, "The CW limit has been detected."},
      {"SB1HalfRoundsDownToEvenTwo", {"1", "2.5", "2"}, "The CCW limit has been detected."},
      {"SB1HalfRoundsUpToEvenFour", {"1", "3.5", "8"}, "The CCW software limit has been detected."},
      {"SB2HalfRoundsDownToEven", {"1", "2", "2.5"}, "The CCW limit has been detected."},
      {"SB2HalfRoundsUpToEven", {"1", "2", "3.5"}, "The CW software limit has been detected."},
      // Beyond 16 bits: 32767 has bits 0 and 1; -32768 has none of the four.
      {"SB2AboveRangeIsHighest", {"1", "2", "70000"}, "The stage has not been connected."},
      {"SB2BelowRangeIsLowest", {"1", "2", "-32769"}, kKeepsItsText},
  };
  return cases;
}

// A reply to the position query (nullopt: none comes) and what the position box shows.
struct PositionCase {
  const char* name;
  std::optional<std::string> reply;
  std::int32_t value;
  const char* shown;
};

inline const std::vector<PositionCase>& PositionCases() {
  static const std::vector<PositionCase> cases{
      {"Negative", "-500", -500, "-500"},
      {"NoThousandsSeparator", "1000", 1000, "1000"},
      {"Zero", "0", 0, "0"},
      {"NoReply", std::nullopt, 0, "0"},
      {"NoNumber", "abc", 0, "0"},
      {"WrittenAfresh", "+007", 7, "7"},
      {"HalfRoundsDownToEven", "2.5", 2, "2"},
      {"NegativeHalfRoundsToEven", "-2.5", -2, "-2"},
      {"HalfRoundsUpToEven", "3.5", 4, "4"},
      {"Highest", "2147483647", 2147483647, "2147483647"},
      {"Lowest", "-2147483648", -2147483647 - 1, "-2147483648"},
      // Beyond 32 bits: the nearest limit.
      {"AboveRangeIsHighest", "3000000000", 2147483647, "2147483647"},
      {"BelowRangeIsLowest", "-1e400", -2147483647 - 1, "-2147483648"},
  };
  return cases;
}

}  // namespace test_support

#endif
