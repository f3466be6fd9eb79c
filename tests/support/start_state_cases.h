// The states that k450sim's start options put an axis in, as a host reads them: shared by
// the suite that runs the Linux simulator through libstglink.so and the one that runs
// k450sim.exe through STGLINK.DLL under Wine.
#ifndef TESTS_SUPPORT_START_STATE_CASES_H
#define TESTS_SUPPORT_START_STATE_CASES_H

#include <array>
#include <string>
#include <vector>

namespace test_support {

// The queries of axis 2, one line each, whose replies a case gives.
inline constexpr std::array<const char*, 4> kStartStateQueries{"Axis2:SB3?", "Axis2:SB1?",
                                                               "Axis2:SB2?", "Axis2:Position?"};
// The same four queries of another axis on one line, and their replies: it is untouched.
inline constexpr const char* kOtherAxisQueries = "Axis1:SB3?:SB1?:SB2?:Position?";
inline constexpr const char* kOtherAxisReplies = "1\r0\r0\r0\r";

// The simulator started with `args`; `replies` to kStartStateQueries, in order.
struct StartStateCase {
  const char* name;
  std::vector<std::string> args;
  std::string replies;
};

inline const std::vector<StartStateCase>& StartStateCases() {
  static const std::vector<StartStateCase> cases{
      {"Default", {}, "1\r0\r0\r0\r"},
      {"Unselectable", {"--state", "2:unselectable"}, "0\r0\r0\r0\r"},
      {"Disconnected", {"--state", "2:disconnected"}, "1\r2\r3\r0\r"},
      {"CwLimit", {"--state", "2:cw-limit", "--travel", "2:-10,20"}, "1\r2\r1\r20\r"},
      {"CcwLimit", {"--state", "2:ccw-limit", "--position", "2:5"}, "1\r2\r2\r5\r"},
      {"CwSoftLimit", {"--state", "2:cw-soft-limit", "--position", "2:300"}, "1\r4\r4\r300\r"},
      {"CcwSoftLimit", {"--soft-limits", "2:-40,", "--position", "2:-40"}, "1\r4\r8\r-40\r"},
      {"Position", {"--position", "2:-500"}, "1\r0\r0\r-500\r"},
  };
  return cases;
}

}  // namespace test_support

#endif
