// Ctrl+C (SIGINT) and SIGTERM in the middle of a wait, a jog, watch or term: the stop command
// goes out, the axis stands, and the command ends with 130 or 143.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

#include "case_name.h"
#include "cli_fixture.h"
#include "generous_bound.h"

namespace k450_cli_test {
namespace {

using test_support::PrintTo;

struct InterruptCase {
  const char* name;
  std::vector<std::string> simArgs;
  std::vector<std::string> before;  // a command run first (a move to watch), or none
  std::vector<std::string> args;
  std::string started;  // the line that started the move
  int signal;
  int status;
};

class Interrupt : public CliTest, public testing::WithParamInterface<InterruptCase> {};

// Whether, after `started` and the command's own "*IDN?" (the last), two queries came: the
// command is in its loop.
bool Polling(const std::vector<std::string>& lines, const std::string& started) {
  const auto start = std::find(lines.rbegin(), lines.rend(), started);
  const auto idn = std::find(lines.rbegin(), lines.rend(), "*IDN?");
  if (start == lines.rend() || idn == lines.rend()) return false;
  const auto from = std::min(start, idn);  // the later of the two
  return std::count_if(lines.rbegin(), from, [](const std::string& line) {
           return !line.empty() && line.back() == '?';
         }) >= 2;
}

TEST_P(Interrupt, SendsTheStopCommandAndEndsWithItsStatus) {
  const InterruptCase& tested = GetParam();
  StartSim(tested.simArgs);
  if (!tested.before.empty()) {
    const CommandResult before = Run(tested.before);
    ASSERT_EQ(before.status, 0) << Describe(before);
  }
  RunningCommand command(tested.args, root_.Path());
  ASSERT_TRUE(AwaitReceived(LogPath(), [&](const std::vector<std::string>& lines) {
    return Polling(lines, tested.started);
  })) << "the command did not start its loop";
  ASSERT_EQ(CountOf(Received(), "Stop 0"), 0u);
  command.Signal(tested.signal);
  const CommandResult result = command.Finish(test_support::kGenerousBound);
  EXPECT_EQ(result.status, tested.status) << Describe(result);
  EXPECT_TRUE(OneLine(result.err)) << Describe(result);
  EXPECT_NE(result.err.find("interrupted; the stop command has been sent"), std::string::npos)
      << Describe(result);
  EXPECT_TRUE(AwaitReceivedAfter(LogPath(), tested.started, "Stop 0"))
      << "no stop command after the move";
  EXPECT_TRUE(Stands("X"));
  const CommandResult position = Run({"position", "X"});
  const int reached = std::stoi(position.out);
  EXPECT_NE(reached, 0) << "the move did not start, or ran to the origin";
  EXPECT_LT(std::abs(reached), 100000) << "the move ran to its end";
}

const std::string kLongStep = StepLine(1, "100000", "CW");
const std::string kJog =
    "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 99999999:GO CCW";

// A jog as an operator types it: as many pulses as the line takes.
const std::string kTypedJog =
    "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 99999999:Go CW";
const std::string kStopSent = "interrupted; the stop command has been sent";

const std::string kOrigin = "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:GO ORG";

const InterruptCase kInterruptCases[] = {
    {"move_sigint", {}, {}, {"move", "X", "100000"}, kLongStep, SIGINT, 130},
    {"move_sigterm", {}, {}, {"move", "X", "100000"}, kLongStep, SIGTERM, 143},
    {"jog_sigint", {}, {}, {"jog", "X", "ccw", "--for", "100"}, kJog, SIGINT, 130},
    {"jog_sigterm", {}, {}, {"jog", "X", "ccw", "--for", "100"}, kJog, SIGTERM, 143},
    {"home_sigint",
     {"--position", "1:90000"},
     {},
     {"home", "X", "--method", "2"},
     kOrigin,
     SIGINT,
     130},
    {"watch_sigint",
     {},
     {"move", "X", "100000", "--no-wait"},
     {"watch", "X"},
     kLongStep,
     SIGINT,
     130},
};

INSTANTIATE_TEST_SUITE_P(Cases, Interrupt, testing::ValuesIn(kInterruptCases),
                         test_support::CaseName());

struct TermInterruptCase {
  const char* name;
  std::vector<std::string> simArgs;
  std::string query;  // typed once the jog is under way, the signal once it has gone; or none
  int signal;
  int status;
  std::vector<std::string> errors;  // the lines on standard error begin so, in order
};

class TermInterrupt : public CliTest, public testing::WithParamInterface<TermInterruptCase> {};

// Asks the terminal for X's position until the reply is not 0: the jog is under way.
bool AwaitJogUnderWay(const RunningCommand& command) {
  const auto deadline = std::chrono::steady_clock::now() + test_support::kGenerousBound;
  std::size_t asked = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string out = command.OutputSoFar();
    if (static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n')) == asked) {
      // The last reply, as "COUNT    (TIME ms)".
      const std::size_t before = asked > 1 ? out.rfind('\n', out.size() - 2) + 1 : 0;
      if (asked > 0 && std::stoi(out.substr(before)) > 0) return true;
      command.Type("Axis1:Position?\n");
      ++asked;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// A move line typed in the terminal runs on until stopped: the interrupt stops it.
TEST_P(TermInterrupt, SendsTheStopCommandAfterTheLineAndEndsWithItsStatus) {
  const TermInterruptCase& tested = GetParam();
  StartSim(tested.simArgs);
  RunningCommand command({"term"}, root_.Path(), kTypedJog + "\n", InputEnd::kStaysOpen);
  ASSERT_TRUE(AwaitJogUnderWay(command)) << "the jog did not start";
  if (!tested.query.empty()) {
    command.Type(tested.query + "\n");
    ASSERT_TRUE(AwaitReceived(
        LogPath(),
        [&](const std::vector<std::string>& lines) { return CountOf(lines, tested.query) == 1; }))
        << "the terminal did not send " << tested.query;
  }
  command.Signal(tested.signal);
  const CommandResult result = command.Finish(test_support::kGenerousBound);
  EXPECT_EQ(result.status, tested.status) << Describe(result);
  std::istringstream err(result.err);
  std::vector<std::string> errors;
  for (std::string line; std::getline(err, line);) errors.push_back(line);
  EXPECT_EQ(errors.size(), tested.errors.size()) << Describe(result);
  for (std::size_t i = 0; i < std::min(errors.size(), tested.errors.size()); ++i) {
    EXPECT_EQ(errors[i].rfind("k450 term: " + tested.errors[i], 0), 0u) << Describe(result);
  }
  EXPECT_TRUE(AwaitReceivedAfter(LogPath(), kTypedJog, "Stop 0"))
      << "no stop command after the jog line";
  EXPECT_TRUE(Stands("X"));
  EXPECT_LT(std::stoi(Run({"position", "X"}).out), 100000) << "the jog ran to the limit";
}

const TermInterruptCase kTermInterruptCases[] = {
    {"sigint", {}, "", SIGINT, 130, {kStopSent}},
    {"sigterm", {}, "", SIGTERM, 143, {kStopSent}},
    // The query goes unanswered: its wait runs to its end, then the stop command goes out.
    {"sigint_during_a_query",
     {"--fault", "silent,on=motion,times=1"},
     "MotionAll?",
     SIGINT,
     130,
     {"no answer to 'MotionAll?'", kStopSent}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TermInterrupt, testing::ValuesIn(kTermInterruptCases),
                         test_support::CaseName());

TEST_F(CliTest, WatchWithoutATerminalPrintsTheHeadingOnceAndEachChange) {
  StartSim();
  ASSERT_EQ(Run({"move", "Y", "100000", "--no-wait"}).status, 0);
  RunningCommand command({"watch"}, root_.Path());
  // Three lines of Y while it moves: the first and two changes.
  const auto deadline = std::chrono::steady_clock::now() + test_support::kGenerousBound;
  std::string out;
  while (std::chrono::steady_clock::now() < deadline) {
    out = command.OutputSoFar();
    if (std::count(out.begin(), out.end(), 'Y') >= 3) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  command.Signal(SIGINT);
  const CommandResult result = command.Finish(test_support::kGenerousBound);
  EXPECT_EQ(result.status, 130) << Describe(result);
  EXPECT_EQ(result.out.rfind("AXIS  POSITION  STATUS", 0), 0u) << result.out;
  EXPECT_EQ(result.out.find("AXIS", 1), std::string::npos) << "the heading came twice";
  // Every axis once at first; after that only Y moves.
  for (const char* axis : {"\nX ", "\nZ ", "\nU ", "\nV ", "\nW "}) {
    const std::size_t first = result.out.find(axis);
    EXPECT_NE(first, std::string::npos) << axis;
    EXPECT_EQ(result.out.find(axis, first + 1), std::string::npos) << axis << " came again";
  }
  EXPECT_GE(std::count(result.out.begin(), result.out.end(), 'Y'), 3) << result.out;
  EXPECT_NE(result.out.find("Moving"), std::string::npos) << result.out;
  EXPECT_TRUE(Stands("Y"));
}

}  // namespace
}  // namespace k450_cli_test
