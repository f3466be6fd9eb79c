// Moves through the command against a real k450sim: the panel's lines go out, the wait
// ends when the axis has stopped, and the position reached is printed; a limit, a move not
// started and a timeout each end with their own status.
#include <gtest/gtest.h>

#include <algorithm>

#include "case_name.h"
#include "cli_fixture.h"

namespace k450_cli_test {
namespace {

using test_support::PrintTo;

// The lines received that start a move (step, jog or origin command).
std::vector<std::string> MoveLines(const std::vector<std::string>& lines) {
  // The match keeps the case of the word as the command sends it: step lines hold ":Go ", jog and
  // origin lines ":GO ". A set-up line such as "Axis3:Memsw0 2" holds neither, so it is not
  // counted as a move.
  std::vector<std::string> moves;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(moves), [](const std::string& l) {
    return l.find(":Go ") != std::string::npos || l.find(":GO ") != std::string::npos;
  });
  return moves;
}

// One successful move. The last entry of `lines` must be the line that starts the move, because
// the test compares that entry with the moves received; entries before it are set-up lines that
// must come earlier. `lines` must therefore not be empty.
struct MoveCase {
  const char* name;
  std::vector<std::string> simArgs;
  std::vector<std::string> args;
  std::vector<std::string> lines;  // the move's lines, in order: nothing else moves
  std::string printed;
};

class Move : public CliTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(Move, SendsThePanelsLinesWaitsAndPrintsThePositionReached) {
  StartSim(GetParam().simArgs);
  const CommandResult result = Run(GetParam().args);
  // A failed command ends the test here, since the log of a move that went wrong would only add
  // noise.
  ASSERT_EQ(result.status, 0) << Describe(result);
  EXPECT_EQ(result.out, GetParam().printed);
  EXPECT_EQ(result.err, "");
  const std::vector<std::string> received = Received();
  // The expected side is a vector of one element, the last of `lines`. For origin_return that is
  // the "GO ORG" line, so a second move of any axis, or a repeated one, fails the comparison.
  EXPECT_EQ(MoveLines(received),
            std::vector<std::string>(GetParam().lines.end() - 1, GetParam().lines.end()));
  // Checks neighbouring pairs for order. With one line there is no pair and the loop does nothing;
  // writing `i + 1 < size` avoids subtracting from an unsigned size. For origin_return the single
  // pair is the Memsw0 line, then the origin command.
  for (std::size_t i = 0; i + 1 < GetParam().lines.size(); ++i) {
    EXPECT_TRUE(After(received, GetParam().lines[i], GetParam().lines[i + 1]))
        << GetParam().lines[i] << " then " << GetParam().lines[i + 1];
  }
  EXPECT_EQ(CountOf(received, "Stop 0"), 0u) << "a move that ended by itself needs no stop";
  // Axes 1 to 3 are the ones the cases below move.
  EXPECT_TRUE(Stands("1") && Stands("2") && Stands("3"));
}

// The sign of PULSES becomes the direction: -300 goes out as 300 pulses CCW. With --to the
// distance is worked out from the present position: from 1000 to 300 is -700, so 700 CCW, and 300
// is printed because the output is the position reached, not the distance. A case that gives no
// --initial or --rate expects 100 and 10 in the line.
const MoveCase kMoveCases[] = {
    {"step_cw", {}, {"move", "X", "500"}, {StepLine(1, "500", "CW")}, "500\n"},
    {"step_ccw_by_number", {}, {"move", "2", "-300"}, {StepLine(2, "300", "CCW")}, "-300\n"},
    {"profile",
     {},
     {"move", "y", "200", "--initial", "500", "--rate", "20", "--speed", "2000"},
     {"Axis2:Unit 0:Selsp 0:LSpeed0 500:Rate0 20:FSpeed0 2000:Pulse 200:Go CW"},
     "200\n"},
    {"to_position",
     {"--position", "1:1000"},
     {"move", "x", "300", "--to"},
     {StepLine(1, "700", "CCW")},
     "300\n"},
    {"origin_return",
     {"--position", "3:1500"},
     {"home", "Z", "--method", "2", "--speed", "20000"},
     {"Axis3:Memsw0 2", "Axis3:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 20000:GO ORG"},
     "0\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Move, testing::ValuesIn(kMoveCases), test_support::CaseName());

// One move or jog that ends early. `printed` is empty where the axis did not start, as no position
// was reached.
struct EndCase {
  const char* name;
  std::vector<std::string> simArgs;
  std::vector<std::string> args;
  int status;
  std::string printed;
  std::string says;  // in the one line on standard error
};

class MoveEnd : public CliTest, public testing::WithParamInterface<EndCase> {};

// Status 7 still prints where the axis came to rest, while status 8 prints nothing on standard
// output. Both put one line on standard error.
TEST_P(MoveEnd, EndsWithItsOwnStatusAndOneLine) {
  StartSim(GetParam().simArgs);
  const CommandResult result = Run(GetParam().args);
  EXPECT_EQ(result.status, GetParam().status) << Describe(result);
  EXPECT_EQ(result.out, GetParam().printed);
  EXPECT_TRUE(OneLine(result.err)) << Describe(result);
  EXPECT_NE(result.err.find(GetParam().says), std::string::npos) << Describe(result);
  // X is the axis in each of the cases.
  EXPECT_TRUE(Stands("X"));
}

// The limits lie short of the target, so the position printed is the limit itself: a move of 500
// with travel up to 300 ends at 300, and with a software limit of 250 it ends at 250. The jog is
// asked to run for 60 seconds, but meets its limit at 200 long before that and ends then with
// status 7.
const EndCase kEndCases[] = {
    {"limit_sensor",
     {"--travel", "1:-100000,300"},
     {"move", "X", "500", "--speed", "10000"},
     7,
     "300\n",
     "limit"},
    {"software_limit",
     {"--soft-limits", "1:,250"},
     {"move", "X", "500", "--speed", "10000"},
     7,
     "250\n",
     "limit"},
    {"not_started_on_limit", {"--state", "1:cw-limit"}, {"move", "X", "100"}, 8, "", "start"},
    {"not_started_unselectable",
     {"--state", "1:unselectable"},
     {"move", "X", "100"},
     8,
     "",
     "start"},
    {"jog_onto_limit",
     {"--travel", "1:-100000,200"},
     {"jog", "X", "cw", "--for", "60", "--speed", "5000"},
     7,
     "200\n",
     "limit"},
    {"jog_not_started",
     {"--state", "1:cw-limit"},
     {"jog", "X", "cw", "--for", "60"},
     8,
     "",
     "did not start"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MoveEnd, testing::ValuesIn(kEndCases), test_support::CaseName());

TEST_F(CliTest, WaitThatTimesOutStopsTheAxisAndEndsWithStatusNine) {
  StartSim();
  // At the default speed 3000 pulses take about three seconds, so 100000 take far longer than the
  // half second allowed. A much shorter move could end by itself and the timeout would not be
  // reached.
  const CommandResult result = Run({"move", "X", "100000", "--timeout", "0.5"});
  EXPECT_EQ(result.status, 9) << Describe(result);
  EXPECT_TRUE(OneLine(result.err)) << Describe(result);
  EXPECT_NE(result.err.find("--timeout"), std::string::npos) << Describe(result);
  EXPECT_TRUE(AwaitReceivedAfter(LogPath(), StepLine(1, "100000", "CW"), "Stop 0"));
  EXPECT_TRUE(Stands("X"));
}

TEST_F(CliTest, JogForATimeStopsThenPrintsThePosition) {
  StartSim();
  const CommandResult result = Run({"jog", "X", "ccw", "--for", "0.5", "--speed", "2000"});
  // Must be an ASSERT: std::stoi below throws on empty output.
  ASSERT_EQ(result.status, 0) << Describe(result);
  const std::string jog =
      "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 2000:Pulse 99999999:GO CCW";
  // A jog goes out as a very long step, 99999999 pulses, and it is the stop line that ends it when
  // the time is up.
  EXPECT_EQ(MoveLines(Received()), std::vector<std::string>{jog});
  EXPECT_TRUE(After(Received(), jog, "Stop 0"));
  const int position = std::stoi(result.out);
  // How far the axis gets in half a second depends on timing, so the test checks just the sign:
  // CCW from 0 is negative.
  EXPECT_LT(position, 0) << result.out;
  EXPECT_TRUE(Stands("X"));
  // A second command reads the position again. Equal output shows that the first one printed the
  // position after the axis had come to rest, not while it was slowing down.
  const CommandResult read = Run({"position", "X"});
  EXPECT_EQ(read.out, result.out) << "the axis moved on after the jog";
}

TEST_F(CliTest, MoveWithoutWaitLeavesTheAxisMovingUntilStop) {
  StartSim();
  const CommandResult started = Run({"move", "W", "100000", "--no-wait"});
  ASSERT_EQ(started.status, 0) << Describe(started);
  EXPECT_EQ(started.out, "");
  // The axis has to be still moving after the command has ended, which is why the move is so long.
  EXPECT_FALSE(Stands("W"));
  const CommandResult stopped = Run({"stop"});
  EXPECT_EQ(stopped.status, 0) << Describe(stopped);
  // W is axis number 6, hence the 6 in the expected line.
  EXPECT_TRUE(AwaitReceivedAfter(LogPath(), StepLine(6, "100000", "CW"), "Stop 0"));
  EXPECT_TRUE(Stands("W"));
}

TEST_F(CliTest, MoveOnATerminalShowsThePositionAsItChanges) {
  StartSim();
  // Three seconds at the default driving speed.
  const CommandResult result = RunK450OnTerminal({"move", "X", "3000"}, root_.Path());
  ASSERT_EQ(result.status, 0) << Describe(result);
  // Each showing: a carriage return, "X " and the position, the rest of the line cleared.
  std::vector<int> shown;
  // Each search begins one character after the last match, so the loop moves forward and ends when
  // no showing is left.
  for (std::size_t at = result.out.find("\rX "); at != std::string::npos;
       at = result.out.find("\rX ", at + 1)) {
    // The offset of 3 skips the carriage return, the "X" and the blank. std::stoi then reads the
    // digits and stops at the first character that is not one, so what follows the number does no
    // harm.
    shown.push_back(std::stoi(result.out.substr(at + 3)));
  }
  // Two showings are the least that can differ, and front() and back() below need a vector that is
  // not empty.
  ASSERT_GE(shown.size(), 2u) << result.out;
  // Equal neighbours pass as sorted, so a position shown twice is allowed; the check of front
  // against back is what demands a change.
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << result.out;
  EXPECT_LT(shown.front(), 3000);
  EXPECT_LT(shown.front(), shown.back()) << "the position shown did not change";
  // Then the line cleared and the position reached on a line of its own (the terminal
  // ends it with CR LF).
  const std::string end = "\r\x1b[K3000\r\n";
  // Without this the unsigned subtraction below could wrap round, and substr would throw for a
  // start beyond the end.
  ASSERT_GE(result.out.size(), end.size());
  EXPECT_EQ(result.out.substr(result.out.size() - end.size()), end) << result.out;
}

}  // namespace
}  // namespace k450_cli_test
