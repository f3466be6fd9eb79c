// K450.DLL under Wine against k450sim.exe: the status, a waited step, a stop, a wait's
// timeout and a controller that does not reply, each through the DLL's C interface.
#include "k450_dll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "k450sim_process.h"
#include "stglink_library.h"

namespace k450_wine {
namespace {

// At 1000 pulses a second, far longer than any test runs.
const std::string kLongStep =
    "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 90000:Go CW";

// The lines the simulator logged as received, without their time stamps.
std::vector<std::string> ReceivedLines(const std::string& path) {
  // Binary mode hands over line ends as they were written; the '\r' is cut below, because the
  // tests compare whole lines.
  std::ifstream log(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string entry;
  while (std::getline(log, entry)) {
    if (!entry.empty() && entry.back() == '\r') entry.pop_back();
    // What follows the first " < " is the line itself: "T < Stop 0" gives "Stop 0". Entries
    // without the marker are passed over.
    const std::size_t at = entry.find(" < ");
    if (at != std::string::npos) lines.push_back(entry.substr(at + 3));
  }
  return lines;
}

// Each test gets its own simulator and handle. Inside this unnamed namespace the class hides the
// header's struct of the same name, so the tests reach the bound calls through Dll().
class K450Dll : public testing::Test {
 protected:
  static std::string LogPath() { return wine_test::FolderOf(nullptr) + "k450sim-dll.log"; }
  // The log has the same path for every test. Lines left by an earlier one could satisfy
  // AwaitAfter before this test's simulator has logged anything.
  void SetUp() override { DeleteFileA(LogPath().c_str()); }
  void TearDown() override {
    // 0 means that nothing was opened, or that the open failed. TearDown runs before the members
    // are destroyed, so the handle is closed while sim_ still exists.
    if (handle_ != 0) {
      EXPECT_EQ(Dll().close(handle_), K450_OK) << LastDetail();
    }
  }
  // A failed ASSERT returns from this function only, so the tests call it within
  // ASSERT_NO_FATAL_FAILURE to end there too.
  void StartAndOpen(std::vector<std::string> args = {}) {
    args.insert(args.begin(), {"--log", LogPath()});
    sim_.emplace(args);
    ASSERT_TRUE(sim_->Ready());
    ASSERT_EQ(Dll().open(&handle_), K450_OK) << LastDetail();
  }
  // Waits until the simulator has logged `later` after `earlier`.
  static bool AwaitAfter(const std::string& earlier, const std::string& later) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      const std::vector<std::string> lines = ReceivedLines(LogPath());
      const auto first = std::find(lines.begin(), lines.end(), earlier);
      // The search for `later` starts one past the first `earlier`, so a stop logged before the
      // move does not count. Testing `first` against the end comes first, as `first + 1` is valid
      // only then.
      if (first != lines.end() && std::find(first + 1, lines.end(), later) != lines.end()) {
        return true;
      }
      // The deadline is looked at after the log, so the log is read at least once, however late it
      // is.
      if (std::chrono::steady_clock::now() >= deadline) return false;
      Sleep(20);
    }
  }
  bool Moving(std::int32_t axis) {
    std::int32_t moving = -1;
    EXPECT_EQ(Dll().axisMoving(handle_, axis, &moving), K450_OK) << LastDetail();
    return moving == 1;
  }

  std::optional<wine_test::SimProcess> sim_;
  std::int32_t handle_ = 0;
};

TEST_F(K450Dll, StatusOfAnAxis) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen({"--state", "2:cw-limit"}));
  char identity[K450_TEXT_SIZE] = {};
  ASSERT_EQ(Dll().identity(handle_, identity, sizeof identity), K450_OK);
  // rfind with position 0 can match only at the start, which makes this a test of the prefix.
  EXPECT_EQ(std::string(identity).rfind("VELTRA,K4", 0), 0u) << identity;
  std::int32_t flags = 0, sb1 = -1, sb2 = -1, sb3 = -1;
  char text[K450_TEXT_SIZE] = {};
  ASSERT_EQ(Dll().status(handle_, 1, &flags, &sb1, &sb2, &sb3, text, sizeof text), K450_OK)
      << LastDetail();
  EXPECT_EQ(flags, K450_STATUS_SELECTABLE);
  EXPECT_STREQ(text, "Stop");
  ASSERT_EQ(Dll().status(handle_, 2, &flags, &sb1, &sb2, &sb3, text, sizeof text), K450_OK);
  EXPECT_EQ(flags, K450_STATUS_SELECTABLE | K450_STATUS_CW_LIMIT);
  EXPECT_EQ(sb2 & 1, 1);
  EXPECT_STREQ(text, "The CW limit has been detected.");
}

TEST_F(K450Dll, AWaitedStepEndsWhereItShould) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen());
  std::int32_t reached = 0;
  ASSERT_EQ(Dll().moveBy(handle_, 3, -700, 1, K450_TIMEOUT_DEFAULT, &reached), K450_OK)
      << LastDetail();
  EXPECT_EQ(reached, -700);
  const std::vector<std::string> lines = ReceivedLines(LogPath());
  // The sign travels apart from the count: -700 goes out as "Pulse 700" with the direction CCW.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Axis3:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 700:Go CCW"),
            lines.end());
}

TEST_F(K450Dll, TheStopCommandEndsAMove) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen());
  // The 0 asks for no wait, so the call returns while the axis runs. 90000 pulses at 1000 a second
  // take about 90 seconds, which leaves time for the stop.
  ASSERT_EQ(Dll().moveBy(handle_, 1, 90000, 0, K450_TIMEOUT_DEFAULT, nullptr), K450_OK);
  EXPECT_TRUE(Moving(1));
  ASSERT_EQ(Dll().stop(handle_), K450_OK);
  // Starting from -1 lets the check for 0 or more show that the wait wrote a position.
  std::int32_t reached = -1;
  EXPECT_EQ(Dll().wait(handle_, 1, 30.0, &reached), K450_OK) << LastDetail();
  EXPECT_GE(reached, 0);
  EXPECT_LT(reached, 90000);
  EXPECT_TRUE(AwaitAfter(kLongStep, "Stop 0"));
}

TEST_F(K450Dll, AWaitThatTimesOutStopsTheAxis) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen());
  // In 0.3 seconds at 1000 pulses a second the axis makes about 300 of its 90000 pulses, so the
  // timeout comes well before the end of the move.
  EXPECT_EQ(Dll().moveBy(handle_, 1, 90000, 1, 0.3, nullptr), K450_E_TIMEOUT);
  EXPECT_TRUE(AwaitAfter(kLongStep, "Stop 0"));
  EXPECT_FALSE(Moving(1));
}

TEST_F(K450Dll, ASilentControllerIsNoReply) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen({"--fault", "silent,on=position"}));
  std::int32_t position = 0;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Dll().position(handle_, 1, &position), K450_E_NO_REPLY);
  // The 30 seconds only catch a call that hangs; they are not the deadline of the reply itself.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_NE(LastDetail().find("Axis1:Position?"), std::string::npos) << LastDetail();
  char name[K450_TEXT_SIZE] = {};
  ASSERT_EQ(Dll().resultText(K450_E_NO_REPLY, name, sizeof name), K450_OK);
  EXPECT_STREQ(name, "no reply within the deadline");
}

}  // namespace
}  // namespace k450_wine
