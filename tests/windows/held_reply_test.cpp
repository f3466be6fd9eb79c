// Lines that come while k450sim.exe keeps a reply back, under Wine: the stop command a host
// writes while its read waits for a reply that a fault keeps back, or that waits its reply
// delay, stops the jogging axis at once, not when the reply's wait is over.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "k450sim_process.h"
#include "line_exchange.h"
#include "wine_tests.h"

namespace {

using wine_test::Ask;
using wine_test::ReadReply;
using wine_test::SendLine;
using wine_test::SimProcess;
using wine_test::Stglink;

// Far above what any wait here takes, far below the watchdog's bound.
constexpr std::chrono::seconds kBound{15};

// A held jog of axis 1 at 1000 pulses a second, as the panel writes it.
const std::string kJog =
    "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 99999999:GO CW";

class HeldReply : public testing::Test {
 protected:
  // The simulator with `args`, logging to a file of this case's own, found and opened.
  void Open(std::vector<std::string> args) {
    log_ = std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log";
    DeleteFileA(log_.c_str());
    args.insert(args.end(), {"--log", log_});
    sim_ = std::make_unique<SimProcess>(args);
    ASSERT_TRUE(sim_->Ready());
    ASSERT_EQ(Stglink().init(), 1);
    ASSERT_EQ(Stglink().open(), 1);
  }
  void TearDown() override {
    sim_.reset();  // a read that still waits fails
    Stglink().close();
  }

  // Waits until the simulator's log holds `text`; false when the bound passes first.
  bool LogShows(const std::string& text) const {
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    do {
      std::ifstream file(log_, std::ios::binary);
      std::stringstream log;
      log << file.rdbuf();
      if (log.str().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
  }

  // Reads until `count` replies have come, or a read fails: the replies, in order.
  static std::vector<std::string> ReadReplies(std::size_t count) {
    std::string bytes;
    while (static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r')) < count) {
      const std::string more = ReadReply(Stglink());
      if (more.empty()) break;
      bytes += more;
    }
    std::vector<std::string> replies;
    for (std::size_t end = bytes.find('\r'); end != std::string::npos; end = bytes.find('\r')) {
      replies.push_back(bytes.substr(0, end + 1));
      bytes.erase(0, end + 1);
    }
    return replies;
  }

  // The reply `reply` as a position count; a test failure when it is none.
  static long Count(const std::string& reply) {
    EXPECT_NE(reply.find('\r'), std::string::npos) << "no reply: " << reply;
    return reply.find('\r') == std::string::npos ? 0 : std::stol(reply);
  }

  std::string log_;
  std::unique_ptr<SimProcess> sim_;
};

// The read waiting for the kept-back reply takes the next bytes that come for the host: the
// position asked after the stop, while the read still waits (the driver ends it one second
// after the query when nothing comes). Before the stop was acted on, nothing could be.
TEST_F(HeldReply, AStopWhileAStatusReplyIsKeptBackStopsTheJogAtOnce) {
  Open({"--fault", "silent,on=status"});
  ASSERT_TRUE(SendLine(Stglink(), kJog));
  ASSERT_EQ(Ask(Stglink(), "MotionAll?"), "1\r") << "the axis does not jog";
  ASSERT_TRUE(SendLine(Stglink(), "Axis1:SB1?"));
  std::future<std::string> waiting =
      std::async(std::launch::async, [] { return ReadReply(Stglink()); });
  ASSERT_TRUE(LogShows("fault: silent")) << "the status query was not kept back";
  ASSERT_TRUE(SendLine(Stglink(), "Stop 0"));
  ASSERT_TRUE(SendLine(Stglink(), "Axis1:Position?"));
  ASSERT_EQ(waiting.wait_for(kBound), std::future_status::ready) << "the read still waits";
  const std::string atStop = waiting.get();
  ASSERT_NE(atStop.find('\r'), std::string::npos)
      << "the read ended without the position: the stop and the query waited";
  const long stopped = Count(atStop);

  // Later, the axis still stands where the stop left it.
  Stglink().close();
  ASSERT_EQ(Stglink().init(), 1);
  ASSERT_EQ(Stglink().open(), 1);
  EXPECT_EQ(Ask(Stglink(), "MotionAll?"), "0\r");
  EXPECT_EQ(Count(Ask(Stglink(), "Axis1:Position?")), stopped);
}

// The reply delay holds every reply back; lines that come meanwhile are acted on as they
// come. The position is worked out as its query is handled, so how far the axis ran between
// the two queries tells when the stop between them was acted on: at once it is a few
// pulses; after the first reply's delay, the whole delay's travel.
TEST_F(HeldReply, AStopDuringTheReplyDelayStopsTheJogAtOnce) {
  constexpr long kDelayMs = 3000;
  constexpr long kPulsesPerSecond = 1000;
  Open({"--reply-delay", std::to_string(kDelayMs)});
  ASSERT_TRUE(SendLine(Stglink(), kJog));
  ASSERT_TRUE(SendLine(Stglink(), "Axis1:Position?"));
  ASSERT_TRUE(LogShows("< Axis1:Position?"));
  ASSERT_TRUE(SendLine(Stglink(), "Stop 0"));
  ASSERT_TRUE(SendLine(Stglink(), "MotionAll?"));
  ASSERT_TRUE(SendLine(Stglink(), "Axis1:Position?"));
  const std::vector<std::string> replies = ReadReplies(3);
  ASSERT_EQ(replies.size(), 3u);
  const long before = Count(replies[0]);
  EXPECT_EQ(replies[1], "0\r") << "the axis still moves";
  const long after = Count(replies[2]);
  EXPECT_GE(after, before);
  EXPECT_LT(after - before, kPulsesPerSecond * kDelayMs / 1000 / 2)
      << "the stop waited for the first reply's delay";
}

}  // namespace
