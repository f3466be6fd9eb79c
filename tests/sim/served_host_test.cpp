// What one host gets when others share the device: each host's lines are its own, its
// replies come to it alone, and what a host that went leaves behind reaches nobody.
#include "served_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "fake_clock.h"
#include "file_text.h"
#include "sim_process.h"

namespace {

using namespace std::chrono_literals;

// Drives sim::ServedHost objects directly, with a fake clock and no device or process. Bytes given
// to Take pass through the shared injector, line server and controller, and the replies gather in
// the queue of the host that asked. The members are declared in the order in which they depend on
// one another, so the injector is built last and destroyed first.
class ServedHostTest : public testing::Test {
 protected:
  ServedHostTest() { EXPECT_TRUE(log_.Open(root_.File("sim.log"))); }

  // Replaces the injector, so it must be called before a test makes its hosts, which are handed
  // *injector_.
  void Start(std::vector<sim::FaultRule> rules) {
    injector_ = std::make_unique<sim::FaultInjector>(server_, log_, std::move(rules), 1ms);
  }
  // Everything queued for `host` once its time has come.
  static std::string Received(sim::ServedHost& host) {
    std::string bytes;
    // Asks for each reply at its own due time instead of waiting, so no time has to pass on the
    // clock.
    while (const std::optional<sim::TimePoint> due = host.Replies().Queue().NextDue()) {
      bytes += host.Replies().TakeDue(*due);
    }
    return bytes;
  }
  std::string Log() const { return test_support::ReadFileText(root_.File("sim.log")); }

  test_support::PrivateRoot root_;
  sim_test::FakeClock clock_;
  sim::Controller controller_{"VELTRA,K450,SIM,1.0", clock_};
  sim::SessionLog log_;
  sim::LineServer server_{controller_, log_};
  std::unique_ptr<sim::FaultInjector> injector_ =
      std::make_unique<sim::FaultInjector>(server_, log_, std::vector<sim::FaultRule>{}, 1ms);
};

TEST_F(ServedHostTest, EachHostsPartLineIsItsOwn) {
  sim::ServedHost first(*injector_, std::nullopt);
  sim::ServedHost second(*injector_, std::nullopt);
  EXPECT_FALSE(first.Take("Axis1:Posi", clock_.Now()));
  EXPECT_FALSE(second.Take("Axis2:SB1?\r", clock_.Now()));
  // Completes "Axis1:Position 7" across the other host's line; mixed buffers would spoil both
  // commands.
  EXPECT_FALSE(first.Take("tion 7\rAxis1:Position?\r", clock_.Now()));
  EXPECT_EQ(Received(first), "7\r");
  EXPECT_EQ(Received(second), "0\r");
}

TEST_F(ServedHostTest, ALaterHostFindsNothingOfOneThatWent) {
  {
    sim::ServedHost gone(*injector_, std::nullopt);
    EXPECT_FALSE(gone.Take("Axis1:SB1?\rAxis1:Posi", clock_.Now()));
    // The full line left the reply "0\r" waiting, the 2 bytes that the log entry counts.
    gone.Left();
    EXPECT_TRUE(gone.Replies().Queue().Empty());
  }
  EXPECT_NE(Log().find("host: a host has closed the device; 2 bytes of replies for it are dropped"),
            std::string::npos)
      << Log();
  sim::ServedHost later(*injector_, std::nullopt);
  // On its own, "tion 7" is an unknown line without a reply, so the position stays 0.
  EXPECT_FALSE(later.Take("tion 7\rAxis1:Position?\r", clock_.Now()));
  EXPECT_EQ(Received(later), "0\r") << "the part line of the host before was completed";
}

TEST_F(ServedHostTest, AReplyKeptBackEndsTheReadOnlyWhereTheDeviceSideEndsIt) {
  std::string error;
  const std::optional<sim::FaultRule> silent = sim::ReadFaultRule("silent", error);
  ASSERT_TRUE(silent) << error;
  Start({*silent});
  sim::ServedHost ending(*injector_, 1000ms);
  sim::ServedHost own(*injector_, std::nullopt);
  const sim::TimePoint now = clock_.Now();
  EXPECT_FALSE(ending.Take("Axis1:SB1?\r", now));
  EXPECT_FALSE(own.Take("Axis1:SB1?\r", now));
  // Nothing is queued, so the next event is the end of the read, 1000 ms on.
  EXPECT_EQ(ending.Replies().Next(), now + 1000ms);
  EXPECT_FALSE(ending.Replies().ReadEnds(now + 999ms));
  EXPECT_TRUE(ending.Replies().ReadEnds(now + 1000ms));
  EXPECT_FALSE(own.Replies().Next());
  EXPECT_FALSE(own.Replies().ReadEnds(now + 1h));
}

}  // namespace
