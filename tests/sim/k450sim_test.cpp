// The k450sim program as a user runs it, talked to through the real transport library.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "case_name.h"
#include "file_text.h"
#include "help_entries.h"
#include "link_exchange.h"
#include "private_root_test.h"
#include "sim_process.h"
#include "start_state_cases.h"
#include "stglink.h"

namespace {

using test_support::Ask;
using test_support::PrintTo;
using test_support::ReadReplies;
using test_support::SimProcess;
using test_support::StartStateCase;
using test_support::WriteThroughLink;

// Runs the simulator as a separate process and checks it from outside: its replies, exit status,
// log file, device path and help text. SimProcess starts the program, Ready tells whether it came
// up, and Stop gives back the wait status that the tests take apart. Commands travel through the
// USBDrv_ calls, which take no handle, so a test process has one open device at a time. Init
// answers 0 once the simulator has gone, so a simulator must be ready before Init and Open are
// called. IdentityOfFirstDevice closes what it opened, and the fixture's TearDown closes for the
// other tests.
const std::string kSim = K450SIM_PATH;

// Opens the first device through the library, asks its identity and closes it again.
std::string IdentityOfFirstDevice() {
  // Open is tried only after Init has found a device. The text in brackets can equal no expected
  // identity, so a failed opening shows up as a readable mismatch in the caller.
  if (USBDrv_Init() != 1 || USBDrv_Open() != 1) return "(the device does not open)";
  std::string reply = Ask("*IDN?");
  USBDrv_Close();
  return reply;
}

// A private root; Open starts a simulator there and opens it through the library.
class K450SimTest : public test_support::PrivateRootTest {
 protected:
  // Returns void because the ASSERT_ macros leave by a plain return. They leave only this method,
  // not the test that called it.
  void Open(const std::vector<std::string>& args) {
    sim_ = std::make_unique<SimProcess>(kSim, args);
    ASSERT_TRUE(sim_->Ready());
    ASSERT_EQ(USBDrv_Init(), 1);
    ASSERT_EQ(USBDrv_Open(), 1);
  }
  // Runs before the fixture's members are destroyed, so a simulator held in sim_ has not yet been
  // destroyed when the device is closed. It also runs after tests that have closed the device
  // themselves or never opened it.
  void TearDown() override { USBDrv_Close(); }
  // Stays null in tests that start a SimProcess of their own. As a member of the derived class it
  // is destroyed before the base class and its root_, the folder the simulator works in.
  std::unique_ptr<SimProcess> sim_;
};

TEST_F(K450SimTest, AnnouncesItsDevicePathAndAnswersTheIdentityQuery) {
  SimProcess sim(kSim, {"--name", "bench-1"});
  ASSERT_TRUE(sim.Ready());
  EXPECT_EQ(sim.DevicePath(), root_.Path() + "/{5A641515-5AE1-4B07-9368-7E8661FF0F32}/bench-1");
  EXPECT_EQ(IdentityOfFirstDevice(), "VELTRA,K450,SIM,1.0\r");
}

TEST_F(K450SimTest, AnswersAnotherIdentityAndIgnoresLinesItDoesNotKnow) {
  // The option gives the whole identity without a line end; the simulator adds the \r that the
  // reply is checked for.
  Open({"--idn", "ACME,X1"});
  // The unknown line gets no reply, so the next bytes to come are the identity's.
  ASSERT_TRUE(WriteThroughLink("HELLO?\r*IDN?\r"));
  EXPECT_EQ(ReadReplies(), "ACME,X1\r");
}

TEST_F(K450SimTest, LogsEachLineWithTimeAndDirectionAndMarksRefusedOnes) {
  const std::string log = root_.Path() + "/sim.log";
  Open({"--log", log});
  // The refused line gets no reply, so the next bytes to come are the identity's.
  ASSERT_TRUE(WriteThroughLink("Axis7:SB1?\r*IDN?\r"));
  EXPECT_EQ(ReadReplies(), "VELTRA,K450,SIM,1.0\r");
  USBDrv_Close();
  // The log is read only after the program has ended, so no entry can still be on its way. A wait
  // status of 0 means a normal exit with status 0.
  ASSERT_EQ(sim_->Stop(SIGTERM), 0);
  const std::string stamp = "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{6}Z ";
  // regex_match has to cover the whole file, so an extra, missing or reordered entry fails the
  // test. The wording after "no axis 7" is left open.
  const std::regex expected(stamp + "< Axis7:SB1\\?\n" + stamp + "! refused: no axis 7[^\n]*\n" +
                            stamp + "< \\*IDN\\?\n" + stamp + "> VELTRA,K450,SIM,1\\.0\n");
  EXPECT_TRUE(std::regex_match(test_support::ReadFileText(log), expected))
      << test_support::ReadFileText(log);
}

TEST_F(K450SimTest, KeepsTheLogWithinItsLimit) {
  const std::string log = root_.Path() + "/sim.log";
  Open({"--log", log, "--log-limit", "400"});
  // One exchange logs 46 bytes for the query and 32 for the reply, stamps and line ends included.
  // Twenty of them make 1560 bytes, far more than 400, so the log must turn over.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(Ask("Axis1:Position?"), "0\r");
  USBDrv_Close();
  ASSERT_EQ(sim_->Stop(SIGTERM), 0);
  EXPECT_LE(std::filesystem::file_size(log), 400u);
  // file_size throws when the file does not exist, so this line also proves that an older file was
  // made.
  EXPECT_LE(std::filesystem::file_size(log + ".1"), 400u);
  const std::string text = test_support::ReadFileText(log);
  EXPECT_NE(text.find(" ! log: continued from " + log + ".1; the log turns over at 400 bytes\n"),
            std::string::npos)
      << text;
  EXPECT_TRUE(text.ends_with("> 0\n")) << text;
}

class K450SimStartsIn : public K450SimTest, public testing::WithParamInterface<StartStateCase> {};

TEST_P(K450SimStartsIn, TheStateItsOptionsSay) {
  Open(GetParam().args);
  std::string replies;
  for (const char* query : test_support::kStartStateQueries) replies += Ask(query);
  EXPECT_EQ(replies, GetParam().replies);
  // The options of a case speak of one axis; this asks another for four replies in one exchange,
  // to show that the setting did not spread to it.
  EXPECT_EQ(Ask(test_support::kOtherAxisQueries, 4), test_support::kOtherAxisReplies)
      << "another axis";
}

INSTANTIATE_TEST_SUITE_P(States, K450SimStartsIn,
                         testing::ValuesIn(test_support::StartStateCases()),
                         test_support::CaseName());

// Sends the motion query until it answers 0; how many answers were not 0, or -1 when the
// exchange failed or the bound passed first.
int WaitForNoMotion() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int moving = 0; std::chrono::steady_clock::now() < deadline; ++moving) {
    const std::string reply = Ask("MotionAll?");
    // Answers of 1, 1 and 0 return 2. A 0 at the first poll returns 0, which the callers reject
    // with EXPECT_GT, as they want the motion to have been seen at least once.
    if (reply == "0\r") return moving;
    if (reply.empty() || reply == "\r") return -1;
  }
  return -1;
}

using K450SimMoves = K450SimTest;

TEST_F(K450SimMoves, AStepOf100PulsesMovesTheCountBy100WhileTheMotionQueryPolls) {
  Open({"--position", "1:-20"});
  // The second argument of Ask is the number of replies to wait for. Settings and Go send none, so
  // it is 0 here; waiting for one would find nothing to read.
  Ask("Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 100:Go CW", 0);
  EXPECT_EQ(Ask("Axis1:SB1?"), "64\r");
  EXPECT_GT(WaitForNoMotion(), 0);
  // The count starts at -20 and the step adds 100, hence 80. SB1? answered 64 during the move and
  // must be back at 0.
  EXPECT_EQ(Ask("Axis1:SB3?:SB1?:Position?", 3), "1\r0\r80\r");
}

TEST_F(K450SimMoves, AJogIntoTheCwEndStopsThereAndReportsTheLimit) {
  Open({"--travel", "2:-10,50"});
  // The pulse number lies far beyond the travel, so only the end at 50 can stop the axis, and the
  // count must be exactly 50 there.
  Ask("Axis2:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 99999999:GO CW", 0);
  EXPECT_GT(WaitForNoMotion(), 0);
  EXPECT_EQ(Ask("Axis2:SB1?:SB2?:Position?", 3), "2\r1\r50\r");
}

TEST_F(K450SimMoves, AHeldJogMovesUntilStop) {
  Open({});
  Ask("Axis3:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 99999999:GO CCW", 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Each Ask is itself the wait, so the body is empty. If the axis never moves, the deadline ends
  // the loop and the check for a minus sign below fails.
  while (Ask("Axis3:Position?") == "0\r" && std::chrono::steady_clock::now() < deadline) {
  }
  Ask("Stop 0", 0);
  EXPECT_EQ(Ask("MotionAll?"), "0\r");
  const std::string stopped = Ask("Axis3:Position?");
  EXPECT_EQ(stopped.front(), '-') << stopped;
  // Asking again shows that the axis stands still after the stop, and that MotionAll? did not
  // merely say so.
  EXPECT_EQ(Ask("Axis3:Position?"), stopped);
}

TEST_F(K450SimMoves, AnOriginReturnEndsAtZero) {
  // With no reply delay the answers are not held back, which matters because both SB1? and the
  // first MotionAll? must still find the return from 300 under way.
  Open({"--position", "4:300", "--reply-delay", "0"});
  Ask("Axis4:Memsw0 2", 0);
  Ask("Axis4:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:GO ORG", 0);
  EXPECT_EQ(Ask("Axis4:SB1?"), "16\r");
  EXPECT_GT(WaitForNoMotion(), 0);
  EXPECT_EQ(Ask("Axis4:SB1?:Position?", 2), "0\r0\r");
}

TEST_F(K450SimMoves, StopSignalMidMoveEndsTheProgramAndTakesTheDeviceAway) {
  Open({});
  Ask("Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 99999999:GO CW", 0);
  // Makes sure that the signal arrives during a move; without it the test could pass with an axis
  // at rest.
  ASSERT_EQ(Ask("MotionAll?"), "1\r");
  const std::string path = sim_->DevicePath();
  const int status = sim_->Stop(SIGTERM);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  // The library still has the device open here, and an exchange with the ended program must give
  // an empty answer.
  EXPECT_EQ(Ask("MotionAll?"), "");
}

TEST_F(K450SimTest, StopSignalsTakeTheDeviceAway) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SimProcess sim(kSim, {});
    ASSERT_TRUE(sim.Ready());
    const std::string path = sim.DevicePath();
    // The path must exist before the signal, or its absence afterwards would prove nothing about
    // the removal.
    ASSERT_TRUE(std::filesystem::exists(path));
    const int status = sim.Stop(signal);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(std::filesystem::exists(path)) << "signal " << signal;
    EXPECT_EQ(USBDrv_Init(), 0);
  }
}

TEST_F(K450SimTest, ASecondSimulatorCannotServeTheSameDevice) {
  SimProcess first(kSim, {"--name", "twin"});
  ASSERT_TRUE(first.Ready());
  SimProcess second(kSim, {"--name", "twin"});
  EXPECT_FALSE(second.Ready());
  // No signal is needed, since a simulator that refuses to start ends by itself. Status 1 sets
  // this apart from wrong arguments, which give 2.
  const int status = second.Stop(0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // The first one still serves.
  EXPECT_EQ(IdentityOfFirstDevice(), "VELTRA,K450,SIM,1.0\r");
}

TEST_F(K450SimTest, TakesOverADeviceLeftByASimulatorThatDied) {
  SimProcess dead(kSim, {"--name", "again"});
  ASSERT_TRUE(dead.Ready());
  // SIGKILL cannot be caught, so the program gets no chance to remove its device path. The next
  // line confirms that the leftover is there to be taken over.
  dead.Stop(SIGKILL);
  ASSERT_TRUE(std::filesystem::exists(dead.DevicePath()));
  SimProcess next(kSim, {"--name", "again"});
  ASSERT_TRUE(next.Ready());
  EXPECT_EQ(IdentityOfFirstDevice(), "VELTRA,K450,SIM,1.0\r");
}

struct BadStart {
  const char* name;
  std::vector<std::string> args;
  // 2 when the arguments themselves are wrong, 1 when they can be read but the start fails, as
  // with a log in a folder that does not exist.
  int status;
};

class K450SimRefuses : public test_support::PrivateRootTestWithParam<BadStart> {};

TEST_P(K450SimRefuses, WithAClearStatus) {
  SimProcess sim(kSim, GetParam().args);
  EXPECT_FALSE(sim.Ready());
  const int status = sim.Stop(0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    BadArguments, K450SimRefuses,
    testing::Values(
        BadStart{"UnknownOption", {"--speed", "9"}, 2}, BadStart{"MissingValue", {"--name"}, 2},
        BadStart{"NameWithSlash", {"--name", "../../etc"}, 2},
        BadStart{"DotDot", {"--name", ".."}, 2}, BadStart{"EmptyName", {"--name", ""}, 2},
        BadStart{"NameWithBlank", {"--name", "K450 1"}, 2},
        BadStart{"NameWithBackslash", {"--name", "K450\\1"}, 2},
        BadStart{"NameOfSixtyFiveCharacters", {"--name", std::string(65, 'K')}, 2},
        BadStart{"LogInMissingFolder", {"--log", "/nonexistent/dir/x.log"}, 1},
        BadStart{"LogLimitZero", {"--log-limit", "0"}, 2},
        BadStart{"UnknownState", {"--state", "1:floating"}, 2},
        BadStart{"PositionOutsideTravel", {"--travel", "1:-5,5", "--position", "1:9"}, 2}),
    test_support::CaseName());

TEST_F(K450SimTest, RefusesARootOthersCanWrite) {
  chmod(root_.Path().c_str(), 0777);
  SimProcess sim(kSim, {});
  EXPECT_FALSE(sim.Ready());
  const int status = sim.Stop(0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST_F(K450SimTest, HelpDescribesTheOptions) {
  const std::string out = root_.Path() + "/help.txt";
  // The shell splits this command at blanks, so neither the program's path nor the root may
  // contain any. Only standard output is redirected, so the help has to be written there.
  const std::string command = kSim + " --help > " + out;
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string help = test_support::ReadFileText(out);
  for (const char* option :
       {"--name",         "--idn",         "--log",      "--log-limit",
        "--reply-delay",  "--fault",       "--help",     "--position",
        "--travel",       "--soft-limits", "--state",    "unselectable",
        "disconnected",   "cw-limit",      "ccw-limit",  "cw-soft-limit",
        "ccw-soft-limit", "LSpeed0",       "Rate0",      "FSpeed0",
        "Memsw0",         "Stop 0",        "MotionAll?", "STGLINK_DEVICE_ROOT"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

// The Linux program's help says what is its own (the device registry, the signals that stop
// it) and nothing of what is k450sim.exe's; every option it takes has its entry, and the
// faults that --fault's entry points to follow it.
TEST_F(K450SimTest, HelpIsTheLinuxProgramsOwn) {
  const std::string out = root_.Path() + "/help.txt";
  ASSERT_EQ(std::system((kSim + " --help > " + out).c_str()), 0);
  const std::string help = test_support::ReadFileText(out);
  // rfind with position 0 looks only at the very start, so the help must begin with these two
  // lines.
  EXPECT_EQ(help.rfind("k450sim: the simulated K450 on Linux.\nUsage: k450sim [OPTION]...\n", 0),
            0u)
      << help;
  for (const char* own : {"$STGLINK_DEVICE_ROOT", "$XDG_RUNTIME_DIR/stglink", "/tmp/stglink-<uid>",
                          "SIGINT or SIGTERM stops it"}) {
    EXPECT_NE(help.find(own), std::string::npos) << own;
  }
  for (const char* others : {"Wine", "k450sim.exe", "HKLM", "Ctrl+C", "PIPE00", "--stop-on-eof"}) {
    EXPECT_EQ(help.find(others), std::string::npos) << others;
  }
  EXPECT_EQ(test_support::OptionsAmiss(help, sim::Simulator::kLinux), std::vector<std::string>());
  const std::vector<std::string> lines = test_support::HelpLines(help);
  const std::size_t fault = test_support::LineStarting(lines, "  --fault FAULT ");
  EXPECT_LT(fault, test_support::LineStarting(lines, "Faults on demand."));
  // An index below the number of lines means that the heading was found, without which the order
  // checked above would say little.
  EXPECT_LT(test_support::LineStarting(lines, "Faults on demand."), lines.size());
}

}  // namespace
