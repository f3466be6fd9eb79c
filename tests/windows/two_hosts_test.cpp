// Two hosts on one k450sim.exe under Wine, each in a process of its own (this program and
// stglink_host.exe), as two panels on one controller: each gets the replies to its own lines,
// and a read that waits for a reply kept back ends after the driver's time-out whichever
// host waits, while the other goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "k450sim_process.h"
#include "line_exchange.h"
#include "wine_tests.h"

namespace {

using test_support::PrintTo;
using wine_test::Ask;
using wine_test::SimProcess;
using wine_test::Stglink;

// Far above the driver's time-out of one second, far below the watchdog's bound.
constexpr std::chrono::seconds kBound{15};
constexpr DWORD kBoundMs = 15000;

class TwoHosts : public testing::Test {
 protected:
  // The simulator with `args`; this process opens the controller first, the other host
  // second.
  void Open(const std::vector<std::string>& args) {
    sim_ = std::make_unique<SimProcess>(args);
    ASSERT_TRUE(sim_->Ready());
    ASSERT_EQ(Stglink().init(), 1);
    ASSERT_EQ(Stglink().open(), 1);
    other_ = std::make_unique<SimProcess>(std::vector<std::string>{}, "stglink_host.exe");
    ASSERT_TRUE(other_->Ready());
    ASSERT_EQ(other_->DevicePath(), "open");
  }
  void TearDown() override {
    // The simulator goes first: a read of either host that still waits then fails.
    sim_.reset();
    other_.reset();
    Stglink().close();
  }

  // Asks `line` here, and waits at most the bound for the reply: the reply, or nothing when
  // the read still waits (the simulator is then stopped, which ends it).
  std::optional<std::string> AskHere(const std::string& line) {
    std::future<std::string> reply =
        std::async(std::launch::async, [line] { return Ask(Stglink(), line); });
    if (reply.wait_for(kBound) != std::future_status::ready) {
      sim_->Stop();
      reply.wait();
      return std::nullopt;
    }
    return reply.get();
  }

  // Asks `line` in the other host: what it printed for it ("reply TEXT" or "failed"), or
  // nothing when it printed nothing within the bound.
  std::optional<std::string> AskThere(const std::string& line) {
    if (!other_->WriteLine(line)) return std::nullopt;
    return other_->OutputLine(++otherLines_, kBoundMs);
  }

  std::unique_ptr<SimProcess> sim_;
  std::unique_ptr<SimProcess> other_;
  std::size_t otherLines_ = 0;  // the other host's output lines after its ready line
};

TEST_F(TwoHosts, EachHostGetsTheRepliesToItsOwnLines) {
  Open({"--position", "1:111", "--position", "2:222"});
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(AskHere("Axis1:Position?"), std::optional<std::string>("111\r"))
        << "round " << round << ": the reply went elsewhere";
    EXPECT_EQ(AskThere("Axis2:Position?"), std::optional<std::string>("reply 222"))
        << "round " << round;
  }
}

// Which host asks the query whose reply is kept back: the one that opened the controller
// first, or the one that opened it last.
struct KeptBackCase {
  std::string name;
  bool firstHostWaits;
};

class TwoHostsKeptBack : public TwoHosts, public testing::WithParamInterface<KeptBackCase> {};

TEST_P(TwoHostsKeptBack, TheWaitingReadEndsAfterTheTimeOutAndBothHostsGoOn) {
  Open({"--fault", "silent,on=status"});
  if (GetParam().firstHostWaits) {
    // The waiting read fails: the reply of another line does not come for it.
    std::optional<std::string> waited = AskHere("Axis1:SB1?");
    ASSERT_TRUE(waited) << "the read still waits";
    EXPECT_EQ(waited->find('\r'), std::string::npos) << *waited;
  } else {
    EXPECT_EQ(AskThere("Axis1:SB1?"), std::optional<std::string>("failed"));
  }
  // The other host has been left alone.
  if (GetParam().firstHostWaits) {
    EXPECT_EQ(AskThere("*IDN?"), std::optional<std::string>("reply VELTRA,K450,SIM,1.0"));
  } else {
    EXPECT_EQ(AskHere("*IDN?"), std::optional<std::string>("VELTRA,K450,SIM,1.0\r"));
  }
  // The host whose read was ended opens the controller anew, and both go on.
  if (GetParam().firstHostWaits) {
    Stglink().close();
    ASSERT_EQ(Stglink().init(), 1);
    ASSERT_EQ(Stglink().open(), 1);
  } else {
    ASSERT_EQ(AskThere("reopen"), std::optional<std::string>("open"));
  }
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(AskHere("Axis1:Position?"), std::optional<std::string>("0\r")) << "round " << round;
    EXPECT_EQ(AskThere("*IDN?"), std::optional<std::string>("reply VELTRA,K450,SIM,1.0"))
        << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Hosts, TwoHostsKeptBack,
                         testing::Values(KeptBackCase{"FirstHostWaits", true},
                                         KeptBackCase{"LastHostWaits", false}),
                         test_support::CaseName());

}  // namespace
