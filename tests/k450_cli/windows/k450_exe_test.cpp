// k450.exe under Wine against k450sim.exe: the status table, a waited step move, a move
// stopped by k450.exe stop, a wait's timeout, a controller that does not reply, a usage
// error, the terminal fed through a pipe, and a folder without STGLINK.DLL.
#include <gtest/gtest.h>

#include <algorithm>

#include "k450_exe_run.h"
#include "k450sim_process.h"
#include "stglink_library.h"

namespace k450_exe_test {
namespace {

// The log entry expected for a step of 100000 on X. After compares whole entries, so every
// character counts.
const std::string kLongStep =
    "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 100000:Go CW";

std::string Describe(const ExeResult& result) {
  return "status " + std::to_string(result.status) + ", output:\n" + result.out + "errors:\n" +
         result.err;
}

// True for exactly one line that ends in a newline: the first newline must also be the last
// character. "a\nb\n" fails, as its first newline is at 1 and not at 3, and so does empty text.
bool OneLine(const std::string& err) {
  return !err.empty() && err.back() == '\n' && err.find('\n') == err.size() - 1;
}

// Whether `later` comes after `earlier` in `lines`.
bool After(const std::vector<std::string>& lines, const std::string& earlier,
           const std::string& later) {
  // The search for `later` starts one past the first match, so an entry never counts as its own
  // successor. The end check comes first because first + 1 would be invalid there.
  const auto first = std::find(lines.begin(), lines.end(), earlier);
  return first != lines.end() && std::find(first + 1, lines.end(), later) != lines.end();
}

// Each test gets a fresh fixture, so a simulator started by Start lasts until that test's fixture
// is destroyed.
class K450Exe : public testing::Test {
 protected:
  static std::string LogPath() { return wine_test::FolderOf(nullptr) + "k450sim-cli.log"; }
  // A log left by an earlier test would otherwise add its lines to what ReceivedLines finds.
  void SetUp() override { DeleteFileA(LogPath().c_str()); }
  void Start(std::vector<std::string> args = {}) {
    args.insert(args.begin(), {"--log", LogPath()});
    sim_.emplace(args);
    ASSERT_TRUE(sim_->Ready());
  }
  // Asks a new k450.exe run about axis X only. A run that fails is reported here and also gives
  // false, because the text looked for is then absent.
  bool Stands() {
    const ExeResult result = RunK450Exe({"status", "X", "--json"});
    EXPECT_EQ(result.status, 0) << Describe(result);
    return result.out.find("\"moving\": false") != std::string::npos;
  }
  // Empty until Start, so a test can run without a simulator.
  std::optional<wine_test::SimProcess> sim_;
};

TEST_F(K450Exe, StatusIsATable) {
  // Only axis 2 gets a position, so the 77 in the Y row and the 0 in the X row show that the two
  // are not mixed up.
  Start({"--position", "2:77"});
  const ExeResult result = RunK450Exe({"status", "x", "Y"});
  EXPECT_EQ(result.status, 0) << Describe(result);
  EXPECT_EQ(result.out,
            "AXIS  POSITION  STATUS  MOVING\n"
            "X            0  Stop    no\n"
            "Y           77  Stop    no\n");
}

TEST_F(K450Exe, WaitedStepPrintsThePositionReached) {
  Start();
  const ExeResult result = RunK450Exe({"move", "X", "500"});
  EXPECT_EQ(result.status, 0) << Describe(result);
  EXPECT_EQ(result.out, "500\n");
  const std::vector<std::string> lines = ReceivedLines(LogPath());
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 500:Go CW"),
            1);
  EXPECT_TRUE(Stands());
}

TEST_F(K450Exe, StopEndsAMoveThatWasNotWaitedFor) {
  Start();
  const ExeResult started = RunK450Exe({"move", "X", "100000", "--no-wait"});
  ASSERT_EQ(started.status, 0) << Describe(started);
  // Shows that the axis is still moving before the stop is sent; otherwise the last check could
  // pass on a move that had ended by itself.
  EXPECT_FALSE(Stands());
  const ExeResult stopped = RunK450Exe({"stop"});
  EXPECT_EQ(stopped.status, 0) << Describe(stopped);
  EXPECT_TRUE(After(ReceivedLines(LogPath()), kLongStep, "Stop 0"));
  EXPECT_TRUE(Stands());
}

TEST_F(K450Exe, WaitThatTimesOutStopsTheAxis) {
  Start();
  const ExeResult result = RunK450Exe({"move", "X", "100000", "--timeout", "0.5"});
  EXPECT_EQ(result.status, 9) << Describe(result);
  EXPECT_TRUE(OneLine(result.err)) << Describe(result);
  // The exit status alone would not show that the axis was told to stop, so the log must hold the
  // stop after the step.
  EXPECT_TRUE(After(ReceivedLines(LogPath()), kLongStep, "Stop 0"));
  EXPECT_TRUE(Stands());
}

TEST_F(K450Exe, SilentControllerEndsWithTheNoReplyStatus) {
  Start({"--fault", "silent,on=status"});
  const ExeResult result = RunK450Exe({"status", "X"});
  EXPECT_EQ(result.status, 6) << Describe(result);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(OneLine(result.err)) << Describe(result);
  EXPECT_NE(result.err.find("no reply"), std::string::npos) << Describe(result);
}

TEST_F(K450Exe, UsageErrorEndsWithStatusTwo) {
  // No Start here: the bad axis name has to be refused with no simulator started by this test.
  const ExeResult result = RunK450Exe({"move", "Q", "5"});
  EXPECT_EQ(result.status, 2) << Describe(result);
  EXPECT_TRUE(OneLine(result.err)) << Describe(result);
  EXPECT_NE(result.err.find("AXIS must be X, Y, Z, U, V, W or 1 to 6"), std::string::npos)
      << Describe(result);
}

struct TermEndCase {
  const char* name;
  std::string end;  // what ends the typed lines
};

// Adds the parameter to the K450Exe fixture through the interface class, so the plain TEST_F tests
// can go on using K450Exe itself.
class TermEnd : public K450Exe, public testing::WithParamInterface<TermEndCase> {};

// Lines through a pipe, with Windows' line ends: each goes out, and the terminal ends there.
TEST_P(TermEnd, SendsEachLineAndEndsWithStatusZero) {
  Start();
  const ExeResult result =
      RunK450Exe({"term"}, "", "Axis1:Position 250\r\nAxis1:Position?\r\n" + GetParam().end);
  EXPECT_EQ(result.status, 0) << Describe(result);
  EXPECT_EQ(result.err, "");
  // rfind from position 0 can match only at the start, so this asks whether the output begins with
  // the value that was set.
  EXPECT_EQ(result.out.rfind("250    (", 0), 0u) << result.out;
  // Two lines go in but one comes out: only the query prints an answer.
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << result.out;
  const std::vector<std::string> lines = ReceivedLines(LogPath());
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Axis1:Position 250"), 1);
  // Two of the cases put this line after their end, so finding it in the log would mean the
  // terminal read on.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Axis1:Position 7"), 0)
      << "a line after the end went out";
}

const TermEndCase kTermEndCases[] = {
    {"exit", "exit\r\nAxis1:Position 7\r\n"},
    {"ctrl_z", "\x1a\r\nAxis1:Position 7\r\n"},
    {"end_of_the_pipe", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, TermEnd, testing::ValuesIn(kTermEndCases),
                         [](const testing::TestParamInfo<TermEndCase>& tested) {
                           // The name becomes part of the test's name, so it may hold only
                           // letters, digits and underscores and must be unique among the cases.
                           return std::string(tested.param.name);
                         });

TEST_F(K450Exe, WithoutStglinkBesideItEndsWithStatusThree) {
  Start();
  const std::string here = wine_test::FolderOf(nullptr);
  const std::string alone = here + "alone\\";
  // The result is not checked, since the folder may remain from an earlier run; the copies below
  // overwrite old files for the same reason.
  CreateDirectoryA(alone.c_str(), nullptr);
  ASSERT_NE(CopyFileA((here + "k450.exe").c_str(), (alone + "k450.exe").c_str(), FALSE), 0);
  // K450.DLL goes along so that STGLINK.DLL is the library the error has to name.
  ASSERT_NE(CopyFileA((here + "K450.DLL").c_str(), (alone + "K450.DLL").c_str(), FALSE), 0);
  const ExeResult result = RunK450Exe({"status"}, alone);
  EXPECT_EQ(result.status, 3) << Describe(result);
  EXPECT_TRUE(OneLine(result.err)) << Describe(result);
  EXPECT_NE(result.err.find("STGLINK.DLL"), std::string::npos) << Describe(result);
}

}  // namespace
}  // namespace k450_exe_test
