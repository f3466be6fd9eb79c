// A controller that goes away while the library has its pipes open, under Wine: waiting
// and later transfers fail promptly, and the next Init finds nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

#include "k450sim_process.h"
#include "line_exchange.h"
#include "wine_tests.h"

namespace {

using wine_test::Ask;
using wine_test::SendLine;
using wine_test::SimProcess;
using wine_test::Stglink;

// Far above the time a failing transfer takes, far below the watchdog's.
constexpr std::chrono::seconds kPromptly{10};

class ControllerEnd : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.Ready());
    ASSERT_EQ(Stglink().init(), 1);
    ASSERT_EQ(Stglink().open(), 1);
    ASSERT_EQ(Ask(Stglink(), "*IDN?"), "VELTRA,K450,SIM,1.0\r");
  }
  void TearDown() override { Stglink().close(); }

  // A read that waits for a reply that never comes.
  static std::future<STGLINK_LONG> WaitingRead() {
    return std::async(std::launch::async, [] {
      char buffer[256];
      STGLINK_DWORD got = 0;
      return Stglink().read(buffer, sizeof buffer, &got);
    });
  }

  SimProcess sim_;
};

TEST_F(ControllerEnd, AStoppedControllerFailsTheWaitingReadAndIsFoundNoMore) {
  std::future<STGLINK_LONG> read = WaitingRead();
  EXPECT_EQ(sim_.Stop(), 0);
  ASSERT_EQ(read.wait_for(kPromptly), std::future_status::ready) << "the read still waits";
  EXPECT_EQ(read.get(), 0);
  EXPECT_FALSE(SendLine(Stglink(), "*IDN?"));
  Stglink().close();
  EXPECT_EQ(Stglink().init(), 0);
  EXPECT_EQ(Stglink().open(), 0);
}

TEST_F(ControllerEnd, AKilledControllerFailsTheWaitingReadAndCannotBeOpened) {
  std::future<STGLINK_LONG> read = WaitingRead();
  sim_.Kill();
  ASSERT_EQ(read.wait_for(kPromptly), std::future_status::ready) << "the read still waits";
  EXPECT_EQ(read.get(), 0);
  EXPECT_FALSE(SendLine(Stglink(), "*IDN?"));
  Stglink().close();
  // A killed simulator cannot take its registration away: Init may still find it, but
  // its pipes are gone.
  Stglink().init();
  EXPECT_EQ(Stglink().open(), 0);
}

TEST_F(ControllerEnd, ASimulatorOfTheSameNameTakesOverAfterAKill) {
  sim_.Kill();
  Stglink().close();
  SimProcess next({"--idn", "VELTRA,K450,NEXT"});
  ASSERT_TRUE(next.Ready());
  ASSERT_EQ(Stglink().init(), 1);
  ASSERT_EQ(Stglink().open(), 1);
  EXPECT_EQ(Ask(Stglink(), "*IDN?"), "VELTRA,K450,NEXT\r");
}

}  // namespace
