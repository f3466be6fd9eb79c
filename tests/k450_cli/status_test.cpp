// The status table and its JSON, the position and its preset, and each failure to reach a
// controller with its own status: no controller, not a K4, no reply, in use, the library
// not bound.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "case_name.h"
#include "cli_fixture.h"
#include "generous_bound.h"

namespace k450_cli_test {
namespace {

using test_support::PrintTo;

// Arguments for the simulator, as pairs of an option and "axis number:value". Axis 1 is left as it
// is, so a test can move it. Axis 6 stands at -50 with its CCW software limit at -50 too, which
// puts it exactly on that limit.
const std::vector<std::string> kStates = {
    "--position", "2:1234",         "--state",       "3:ccw-limit", "--state",    "4:disconnected",
    "--state",    "5:unselectable", "--soft-limits", "6:-50,",      "--position", "6:-50"};

TEST_F(CliTest, StatusTableHasARowForEachAxis) {
  StartSim(kStates);
  const CommandResult result = Run({"status"});
  ASSERT_EQ(result.status, 0) << Describe(result);
  std::istringstream lines(result.out);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  // One heading and six axes. This must be an ASSERT, because the loop below uses the row number
  // as an index into `expected`.
  ASSERT_EQ(rows.size(), 7u) << result.out;
  // Blanks between columns are matched as one or more, so column widths may change without
  // breaking the test. The full stops are escaped because a bare one would match any character. Z
  // shows -100000 because the simulator puts an axis on its CCW limit at that position.
  const char* expected[] = {"^AXIS +POSITION +STATUS +MOVING$",
                            "^X +0 +Stop +no$",
                            "^Y +1234 +Stop +no$",
                            "^Z +-100000 +The CCW limit has been detected\\. +no$",
                            "^U +0 +The stage has not been connected\\. +no$",
                            "^V +0 +Axis selection is impossible +no$",
                            "^W +-50 +The CCW software limit has been detected\\. +no$"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(std::regex_match(rows[i], std::regex(expected[i]))) << rows[i];
  }
}

TEST_F(CliTest, StatusOfNamedAxesAsJson) {
  StartSim(kStates);
  // X has to be moving when the status is read, so that one of the objects shows the moving state;
  // the long move without wait sees to that.
  ASSERT_EQ(Run({"move", "1", "100000", "--no-wait"}).status, 0);
  // The three axes are named in three ways, small letter, capital and number, and the output is
  // expected to use the capital letter and the number for each.
  const CommandResult result = Run({"status", "x", "Y", "3", "--json"});
  ASSERT_EQ(result.status, 0) << Describe(result);
  EXPECT_EQ(result.out.front(), '[');
  // X is on the move and its position cannot be known beforehand, so its object is checked in two
  // pieces, before and after that number. Y and Z stand still and are compared whole.
  EXPECT_NE(result.out.find("{\"axis\": \"X\", \"number\": 1, \"position\": "), std::string::npos)
      << result.out;
  // Compared with Y, which stands, the moving axis differs in sb1: 64 against 0. The sb3 of 1 is
  // the same in all three objects, which are all selectable.
  EXPECT_NE(result.out.find("\"status\": \"Moving\", \"moving\": true, \"flags\": "
                            "[\"selectable\", \"moving\"], \"sb1\": 64, \"sb2\": 0, \"sb3\": 1}"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("{\"axis\": \"Y\", \"number\": 2, \"position\": 1234, \"status\": "
                            "\"Stop\", \"moving\": false, \"flags\": [\"selectable\"], \"sb1\": 0, "
                            "\"sb2\": 0, \"sb3\": 1}"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("{\"axis\": \"Z\", \"number\": 3, \"position\": -100000, \"status\": "
                            "\"The CCW limit has been detected.\", \"moving\": false, \"flags\": "
                            "[\"selectable\", \"ccw_limit\"], \"sb1\": 2, \"sb2\": 2, \"sb3\": 1}"),
            std::string::npos)
      << result.out;
  // The quotes keep the search to an axis name, so a capital U inside a status text would not
  // count.
  EXPECT_EQ(result.out.find("\"U\""), std::string::npos) << "an axis not asked for";
  // Ends the long move started above.
  EXPECT_EQ(Run({"stop"}).status, 0);
}

TEST_F(CliTest, PositionPresetGoesOutAndIsReadBack) {
  StartSim();
  const CommandResult set = Run({"position", "u", "--set", "-500"});
  ASSERT_EQ(set.status, 0) << Describe(set);
  EXPECT_EQ(set.out, "-500\n");
  // Axis "u" is number 4, and the preset is expected to go out once.
  EXPECT_EQ(CountOf(Received(), "Axis4:Position -500"), 1u);
  // A separate command asks again, so the -500 must come from the controller and not from what the
  // first command was given.
  const CommandResult read = Run({"position", "4"});
  EXPECT_EQ(read.out, "-500\n") << Describe(read);
}

TEST_F(CliTest, IdentityIsTheControllersReply) {
  // The blank inside the third field shows that the reply is printed whole, not cut at the first
  // blank.
  StartSim({"--idn", "VELTRA,K450,LAB 7,2.1"});
  const CommandResult result = Run({"identity"});
  EXPECT_EQ(result.status, 0) << Describe(result);
  EXPECT_EQ(result.out, "VELTRA,K450,LAB 7,2.1\n");
}

// One failure to reach the controller. `simArgs` counts only when `sim` is true; otherwise no
// simulator is started.
struct ReachCase {
  const char* name;
  bool sim;
  std::vector<std::string> simArgs;
  std::vector<std::string> args;
  int status;
  std::string says;
};

class Reach : public CliTest, public testing::WithParamInterface<ReachCase> {};

TEST_P(Reach, FailureEndsWithItsStatusAndOneLine) {
  if (GetParam().sim) StartSim(GetParam().simArgs);
  const CommandResult result = Run(GetParam().args);
  EXPECT_EQ(result.status, GetParam().status) << Describe(result);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(OneLine(result.err)) << Describe(result);
  EXPECT_NE(result.err.find(GetParam().says), std::string::npos) << Describe(result);
  // The line is expected to say what went wrong, then "; ", then what to do about it.
  EXPECT_NE(result.err.find("; "), std::string::npos) << "no word on what to do";
}

// What separates status 4 from 6 is when the silence begins. A fault without "on=" silences the
// opening too, so the controller cannot be opened: 4. With "on=status" or "on=position" the
// opening succeeds and a later query goes unanswered: 6. The last case silences both status and
// motion, so the wait after the move has nothing left to learn from.
const ReachCase kReachCases[] = {
    {"no_controller", false, {}, {"status"}, 4, "k450 status: cannot open the controller"},
    {"not_k4", true, {"--idn", "VELTRA,K300,SIM,1.0"}, {"identity"}, 4, "cannot open"},
    {"silent_at_open", true, {"--fault", "silent"}, {"status", "X"}, 4, "cannot open"},
    {"no_reply_to_status",
     true,
     {"--fault", "silent,on=status"},
     {"status", "X"},
     6,
     "cannot read the status of X"},
    {"no_reply_to_query",
     true,
     {"--fault", "silent,on=position"},
     {"query", "Axis1:Position?"},
     6,
     "k450 query: no answer to the line"},
    {"no_reply_in_wait",
     true,
     {"--fault", "silent,on=status+motion"},
     {"move", "X", "100"},
     6,
     "k450 move"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Reach, testing::ValuesIn(kReachCases), test_support::CaseName());

TEST_F(CliTest, LibraryNotBoundEndsWithStatusThree) {
  // The command and its library alone in a folder, without STGLINK beside them.
  const std::filesystem::path alone = root_.File("alone");
  std::filesystem::create_directory(alone);
  const std::filesystem::path program = alone / "k450";
  std::filesystem::copy_file(K450_PROGRAM, program);
  // The copy keeps the library's own file name, since the program looks for it by that name.
  std::filesystem::copy_file(K450_LIBRARY, alone / std::filesystem::path(K450_LIBRARY).filename());
  // With a controller there to be found, status 3 can come from the missing library alone and not
  // from a missing controller.
  StartSim();
  // Nor on a search path (the sanitizer's build sets one).
  const char* searchPath = std::getenv("LD_LIBRARY_PATH");
  // Copied to a string before the variable is removed, since the pointer from getenv may no longer
  // be valid after that.
  const std::string kept = searchPath != nullptr ? searchPath : "";
  unsetenv("LD_LIBRARY_PATH");
  const CommandResult result = RunK450({"status"}, root_.Path(), "", program.string());
  // Put back only if it was set before. Setting it to an empty text instead would leave later
  // tests in this process with a variable that was not there.
  if (searchPath != nullptr) setenv("LD_LIBRARY_PATH", kept.c_str(), 1);
  EXPECT_EQ(result.status, 3) << Describe(result);
  EXPECT_TRUE(OneLine(result.err)) << Describe(result);
  EXPECT_NE(result.err.find("libstglink"), std::string::npos) << Describe(result);
}

TEST_F(CliTest, StatusIsRefusedAsInUseWhileThePanelRuns) {
  StartSim();
  // Lets Qt run without a display. The panel takes its environment when it is started, so the
  // variable can be removed again right after.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  test_support::SimProcess panel(STGPANEL_PROGRAM, {});
  unsetenv("QT_QPA_PLATFORM");
  // The panel holds the controller once it has asked who the controller is (it claims it
  // before it opens it); it queries nothing more until it is used.
  ASSERT_TRUE(AwaitReceived(LogPath(), [](const std::vector<std::string>& lines) {
    return CountOf(lines, "*IDN?") == 1;
  })) << "the panel did not start";
  const CommandResult refused = Run({"status"});
  EXPECT_EQ(refused.status, 5) << Describe(refused);
  EXPECT_TRUE(OneLine(refused.err)) << Describe(refused);
  EXPECT_NE(refused.err.find("close the panel"), std::string::npos) << Describe(refused);
  // Still the panel's single "*IDN?": the refused command must give up before it sends one of its
  // own.
  EXPECT_EQ(CountOf(Received(), "*IDN?"), 1u) << "the command talked to the panel's controller";
  // The panel has to be gone before the next command, which shows that its claim on the controller
  // ends with it.
  panel.Stop(SIGTERM);
  const CommandResult after = Run({"status", "X"});
  EXPECT_EQ(after.status, 0) << "the panel's end frees the controller: " << Describe(after);
}

TEST_F(CliTest, SecondCommandIsRefusedWhileAWatchHoldsTheController) {
  StartSim();
  RunningCommand watch({"watch", "X"}, root_.Path());
  // A status query in the log proves that the watch has opened the controller. Starting the second
  // command sooner would be a race over which of the two gets it.
  ASSERT_TRUE(AwaitReceived(LogPath(), [](const std::vector<std::string>& lines) {
    return CountOf(lines, "Axis1:SB3?") >= 1;
  }));
  const CommandResult refused = Run({"position", "X"});
  EXPECT_EQ(refused.status, 5) << Describe(refused);
  watch.Signal(SIGINT);
  // 130 is the usual 128 plus the signal's number, and SIGINT is 2. The watch runs until it is
  // told to end, so it needs the signal for Finish to return a result.
  EXPECT_EQ(watch.Finish(test_support::kGenerousBound).status, 130);
}

}  // namespace
}  // namespace k450_cli_test
