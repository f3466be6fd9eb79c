// STGLINK.DLL finds k450sim.exe through SetupAPI and opens its pipes by name, under Wine.
#include <gtest/gtest.h>

#include <string>

#include "k450sim_process.h"
#include "line_exchange.h"
#include "wine_tests.h"

namespace {

using wine_test::Ask;
using wine_test::SimProcess;
using wine_test::Stglink;

class Discovery : public testing::Test {
 protected:
  // Runs after the test body's local simulators are destroyed, also when an ASSERT has left the
  // body early.
  void TearDown() override { Stglink().close(); }
};

TEST_F(Discovery, InitAndOpenFindTheControllerAndOpenBothPipes) {
  SimProcess sim;
  ASSERT_TRUE(sim.Ready());
  EXPECT_EQ(sim.DevicePath(), "\\\\.\\pipe\\k450sim-K450_0001");
  EXPECT_EQ(Stglink().init(), 1);
  EXPECT_EQ(Stglink().open(), 1);
  EXPECT_EQ(Ask(Stglink(), "*IDN?"), "VELTRA,K450,SIM,1.0\r");
  EXPECT_NE(Stglink().close(), 0);
  // With nothing open any more, a second close reports 0; the nonzero result before it came from a
  // real close.
  EXPECT_EQ(Stglink().close(), 0);
}

TEST_F(Discovery, WithTwoControllersTheFirstInOrderIsUsedUntilItGoes) {
  // Started in the opposite order: the order is the platform's listing, by name.
  SimProcess second({"--name", "K450_B", "--idn", "VELTRA,K450,B"});
  ASSERT_TRUE(second.Ready());
  SimProcess first({"--name", "K450_A", "--idn", "VELTRA,K450,A"});
  ASSERT_TRUE(first.Ready());
  ASSERT_EQ(Stglink().init(), 1);
  ASSERT_EQ(Stglink().open(), 1);
  // The two simulators are given different identities, so the reply tells which of them was
  // opened.
  EXPECT_EQ(Ask(Stglink(), "*IDN?"), "VELTRA,K450,A\r");
  Stglink().close();

  // The first simulator must have ended before Init runs again, or the listing could still put it
  // ahead of the second.
  EXPECT_EQ(first.Stop(), 0);
  ASSERT_EQ(Stglink().init(), 1);
  ASSERT_EQ(Stglink().open(), 1);
  EXPECT_EQ(Ask(Stglink(), "*IDN?"), "VELTRA,K450,B\r");
}

TEST_F(Discovery, AHostThatClosesOpensAgainAtOnce) {
  SimProcess sim;
  ASSERT_TRUE(sim.Ready());
  // The rounds follow each other with no pause, so a simulator slow to accept its next host would
  // fail one of them.
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(Stglink().init(), 1);
    ASSERT_EQ(Stglink().open(), 1);
    EXPECT_EQ(Ask(Stglink(), "*IDN?"), "VELTRA,K450,SIM,1.0\r");
    EXPECT_NE(Stglink().close(), 0);
  }
}

TEST_F(Discovery, PipesLeftOpenByInitDoNotKeepTheNextOpenOut) {
  SimProcess sim;
  ASSERT_TRUE(sim.Ready());
  ASSERT_EQ(Stglink().init(), 1);
  ASSERT_EQ(Stglink().open(), 1);
  // Init forgets the open pipes without closing them; the new ones get the replies.
  ASSERT_EQ(Stglink().init(), 1);
  ASSERT_EQ(Stglink().open(), 1);
  EXPECT_EQ(Ask(Stglink(), "*IDN?"), "VELTRA,K450,SIM,1.0\r");
}

TEST_F(Discovery, ASecondSimulatorOfTheSameNameIsRefused) {
  SimProcess sim;
  ASSERT_TRUE(sim.Ready());
  SimProcess twin;
  // The twin ends without a ready line, and Stop() then gives its exit status, 1. The exchange
  // below shows that the first simulator is still registered and answering.
  EXPECT_FALSE(twin.Ready());
  EXPECT_EQ(twin.Stop(), 1);
  ASSERT_EQ(Stglink().init(), 1);
  ASSERT_EQ(Stglink().open(), 1);
  EXPECT_EQ(Ask(Stglink(), "*IDN?"), "VELTRA,K450,SIM,1.0\r");
}

// Refused as every other wrong option is, with status 2, before anything is made.
TEST_F(Discovery, AnUnfitDeviceNameIsRefused) {
  for (const char* name : {"", "a\\b", "a/b", "..", "with space"}) {
    SCOPED_TRACE(std::string("name \"") + name + "\"");
    SimProcess sim({"--name", name});
    EXPECT_FALSE(sim.Ready());
    EXPECT_EQ(sim.Stop(), 2);
  }
  EXPECT_EQ(Stglink().init(), 0);
}

}  // namespace
