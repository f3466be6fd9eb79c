// k450sim with faults on demand, as a host sees them through the real transport library:
// late replies, replies in single bytes, floods, and a device that vanishes mid-move and
// comes back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "case_name.h"
#include "file_text.h"
#include "generous_bound.h"
#include "link_exchange.h"
#include "private_root_test.h"
#include "sim_process.h"
#include "stglink.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::steady_clock;
using test_support::PrintTo;
using test_support::PrivateRoot;
using test_support::ReadOnce;
using test_support::SendLine;
using test_support::SimProcess;

// Runs the simulator as a process of its own with --fault options and talks to it through the
// USBDrv calls, as a host program would. Start launches it, waits until it is ready and only then
// opens the link; the tests send lines, read back whatever one read delivers, and time it on the
// steady clock. After a vanish the link has to be closed, initialised and opened again before
// lines get through. The simulator's log, kept in a private root, shows what it did on its side.
const std::string kSim = K450SIM_PATH;

class K450SimFaults : public test_support::PrivateRootTest {
 protected:
  void Start(std::vector<std::string> args) {
    args.insert(args.end(), {"--log", root_.File("sim.log")});
    sim_ = std::make_unique<SimProcess>(kSim, args);
    // Must come before USBDrv_Init, which finds no device until the simulator has published one.
    ASSERT_TRUE(sim_->Ready());
    ASSERT_EQ(USBDrv_Init(), 1);
    ASSERT_EQ(USBDrv_Open(), 1);
  }
  // Runs even when an ASSERT has left the test early, and before sim_ is destroyed, so the link is
  // closed first.
  void TearDown() override { USBDrv_Close(); }
  std::string Log() const { return test_support::ReadFileText(root_.File("sim.log")); }

  std::unique_ptr<SimProcess> sim_;
};

TEST_F(K450SimFaults, ALateReplyComesAfterTheDriversReadHasGivenUp) {
  Start({"--fault", "late=1500,on=status"});
  // Taken before the line is sent, so the time measured can't come out shorter than the
  // simulator's own delay.
  const auto asked = steady_clock::now();
  ASSERT_TRUE(SendLine("Axis1:SB3?"));
  EXPECT_FALSE(ReadOnce()) << "a read waits one second at most";
  // A little under the one second of a read, to leave room for timer slack.
  EXPECT_GE(steady_clock::now() - asked, 900ms);
  // The first read gives up after about 1 s; this one starts then and gets the reply at about 1.5
  // s.
  std::optional<std::string> reply = ReadOnce();
  EXPECT_GE(steady_clock::now() - asked, 1500ms) << "the reply came early";
  EXPECT_EQ(reply, std::optional<std::string>("1\r"));
  // Other kinds are answered as ever.
  ASSERT_TRUE(SendLine("Axis1:Position?"));
  EXPECT_EQ(ReadOnce(), std::optional<std::string>("0\r"));
}

TEST_F(K450SimFaults, ATrickledReplyComesOneByteAReadWithItsGaps) {
  Start({"--fault", "trickle=60,on=idn"});
  const auto asked = steady_clock::now();
  ASSERT_TRUE(SendLine("*IDN?"));
  std::string reply;
  int reads = 0;
  // The reply has 20 bytes; the limit of 40 reads ends the loop if no carriage return comes.
  while (reply.find('\r') == std::string::npos && reads < 40) {
    const std::optional<std::string> piece = ReadOnce();
    ASSERT_TRUE(piece) << "after " << reply;
    EXPECT_EQ(piece->size(), 1u) << *piece;
    reply += *piece;
    ++reads;
  }
  EXPECT_EQ(reply, "VELTRA,K450,SIM,1.0\r");
  // Twenty bytes have 19 gaps between them, so at least 1140 ms must pass.
  EXPECT_GE(steady_clock::now() - asked, 19 * 60ms);
}

TEST_F(K450SimFaults, AFloodComesWholeWithoutACarriageReturnAndServingGoesOn) {
  constexpr std::size_t kFlood = 3 << 20;  // beyond what both pipes hold
  // times=1 leaves the second query to be answered plainly, which shows that the simulator still
  // serves after the flood.
  Start({"--fault", "flood=" + std::to_string(kFlood) + ",on=position,times=1"});
  ASSERT_TRUE(SendLine("Axis1:Position?"));
  std::size_t got = 0;
  bool carriageReturn = false;
  while (got < kFlood) {
    const std::optional<std::string> piece = ReadOnce();
    ASSERT_TRUE(piece) << "after " << got << " bytes";
    got += piece->size();
    carriageReturn = carriageReturn || piece->find('\r') != std::string::npos;
  }
  EXPECT_EQ(got, kFlood);
  EXPECT_FALSE(carriageReturn);
  ASSERT_TRUE(SendLine("Axis1:Position?"));
  EXPECT_EQ(ReadOnce(), std::optional<std::string>("0\r"));
  EXPECT_LT(Log().size(), 4096u) << "the flood is not logged whole";
}

TEST_F(K450SimFaults, SilentNoCarriageReturnAndNotANumberFromTheSecondLineOn) {
  // after=1 counts lines of any kind, not only those the rule is on. The first MotionAll? uses it
  // up for the three rules, so the very first position and status queries are already changed.
  Start({"--fault", "silent,on=motion,after=1", "--fault", "no-cr,on=position,after=1", "--fault",
         "not-number=NaN,on=status,after=1"});
  ASSERT_TRUE(SendLine("MotionAll?"));
  EXPECT_EQ(ReadOnce(), std::optional<std::string>("0\r")) << "off for the first line";
  ASSERT_TRUE(SendLine("MotionAll?"));
  EXPECT_FALSE(ReadOnce());
  ASSERT_TRUE(SendLine("Axis1:Position?"));
  ASSERT_TRUE(SendLine("Axis1:SB1?"));
  // The position without its end runs into the next reply.
  std::string replies;
  // Five bytes are due, "0" and then "NaN\r", and they may come in one read or in several.
  while (replies.size() < 5) {
    const std::optional<std::string> piece = ReadOnce();
    ASSERT_TRUE(piece) << replies;
    replies += *piece;
  }
  EXPECT_EQ(replies, "0NaN\r");
}

TEST_F(K450SimFaults, VanishesMidMoveAndComesBackWithTheMoveRunOn) {
  // The jog is the first line and a motion query the second, so after=2 lets both pass.
  Start({"--fault", "vanish=1500,on=motion,after=2"});
  ASSERT_TRUE(
      SendLine("Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 99999999:GO CW"));
  ASSERT_TRUE(SendLine("MotionAll?"));
  EXPECT_EQ(ReadOnce(), std::optional<std::string>("1\r"));
  ASSERT_TRUE(SendLine("MotionAll?"));  // the third line: the device goes
  const auto gone = steady_clock::now();
  EXPECT_FALSE(ReadOnce());
  // A read that merely timed out would take about a second, so a shorter time shows that it
  // failed.
  EXPECT_LT(steady_clock::now() - gone, 1s) << "a read of a device that has gone fails at once";
  EXPECT_FALSE(SendLine("Axis1:Position?"));
  EXPECT_FALSE(std::filesystem::exists(sim_->DevicePath() + "/PIPE00"));

  // It comes back after its time away; the handles of the old publication stay dead.
  bool back = false;
  while (!back && steady_clock::now() - gone < test_support::kGenerousBound) {
    // Looks at the published folder and not at the link, which is still open on the old
    // publication.
    back = std::filesystem::exists(sim_->DevicePath() + "/present");
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_TRUE(back);
  // Less than the 1500 ms asked for, because gone is read after the line was sent and the device
  // may have left slightly earlier.
  EXPECT_GE(steady_clock::now() - gone, 1400ms);
  EXPECT_FALSE(SendLine("Axis1:Position?"));
  // Closes the dead handles, then finds and opens the new publication.
  USBDrv_Close();
  ASSERT_EQ(USBDrv_Init(), 1);
  ASSERT_EQ(USBDrv_Open(), 1);
  ASSERT_TRUE(SendLine("Axis1:Position?"));
  const std::optional<std::string> position = ReadOnce();
  ASSERT_TRUE(position);
  EXPECT_GT(std::stol(*position), 1000) << "the jog ran on while the device was away";
  ASSERT_TRUE(SendLine("MotionAll?"));
  EXPECT_FALSE(ReadOnce()) << "the fault is still on: this motion query takes it away again";
  const std::string log = Log();
  EXPECT_NE(
      log.find("! fault: vanish: the device is withdrawn, this line is lost, back in 1500 ms"),
      std::string::npos)
      << log;
  EXPECT_NE(log.find("! fault: vanish: the device is published again"), std::string::npos);
}

// A device that comes back prints its path again; a starter that no longer reads it must
// not end the simulator.
TEST_F(K450SimFaults, ComesBackThoughNobodyReadsItsOutputAnyMore) {
  Start({"--fault", "vanish=300,on=idn,times=1"});
  // Closed before the vanish, so the path printed on return goes to a pipe without a reader. Such
  // a write raises SIGPIPE, which by default ends a process.
  sim_->CloseOutput();
  ASSERT_TRUE(SendLine("*IDN?"));
  EXPECT_FALSE(ReadOnce());
  USBDrv_Close();
  bool back = false;
  const auto gone = steady_clock::now();
  while (!back && steady_clock::now() - gone < test_support::kGenerousBound) {
    // USBDrv_Init doubles as the test for the return: it gives 1 only once a device is listed
    // again.
    back = USBDrv_Init() == 1;
    if (!back) std::this_thread::sleep_for(20ms);
  }
  ASSERT_TRUE(back);
  ASSERT_EQ(USBDrv_Open(), 1);
  ASSERT_TRUE(SendLine("*IDN?"));
  std::string reply;
  ASSERT_TRUE(test_support::ReadReplies(reply)) << "the simulator ended: " << Log();
  EXPECT_EQ(reply, "VELTRA,K450,SIM,1.0\r");
  // With WNOHANG, waitpid returns 0 while the child is still running.
  EXPECT_EQ(waitpid(sim_->Pid(), nullptr, WNOHANG), 0) << "the simulator has ended";
}

TEST_F(K450SimFaults, AVanishedDeviceThatStaysAwayStillStopsOnASignal) {
  Start({"--fault", "vanish,on=idn"});
  // Kept from before the stop, to check afterwards that the simulator removed its folder.
  const std::string path = sim_->DevicePath();
  ASSERT_TRUE(SendLine("*IDN?"));
  EXPECT_FALSE(ReadOnce());
  USBDrv_Close();
  EXPECT_EQ(USBDrv_Init(), 0) << "no device is listed while it is away";
  const int status = sim_->Stop(SIGTERM, 5s);
  // True only if the process ended by itself; one killed by SIGTERM would fail here.
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// What keeps the replies back: a fault, or the reply delay.
struct HeldReplyCase {
  std::string name;
  std::vector<std::string> args;
};

class K450SimHeldReply : public K450SimFaults, public testing::WithParamInterface<HeldReplyCase> {};

// Lines that come while a reply is kept back are acted on as they come. The position is
// worked out as its query is handled, so how far the jog ran between two queries tells when
// the stop written between them was acted on: at once, a few pulses; after the first reply
// went out, the whole hold's travel.
TEST_P(K450SimHeldReply, AStopWhileAReplyIsHeldBackStopsTheJogAtOnce) {
  constexpr long kHeldMs = 4000;
  constexpr long kPulsesPerSecond = 1000;
  Start(GetParam().args);
  ASSERT_TRUE(
      SendLine("Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 99999999:GO CW"));
  ASSERT_TRUE(SendLine("Axis1:Position?"));
  const auto deadline = steady_clock::now() + test_support::kGenerousBound;
  while (Log().find("< Axis1:Position?") == std::string::npos && steady_clock::now() < deadline) {
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_TRUE(SendLine("Stop 0"));
  ASSERT_TRUE(SendLine("Axis1:Position?"));
  // Reads that find nothing yet fail after the driver's time-out; the replies come later.
  std::string replies;
  while (std::count(replies.begin(), replies.end(), '\r') < 2 && steady_clock::now() < deadline) {
    replies += ReadOnce().value_or("");
  }
  const std::size_t first = replies.find('\r');
  ASSERT_EQ(std::count(replies.begin(), replies.end(), '\r'), 2) << replies;
  const long before = std::stol(replies.substr(0, first));
  const long after = std::stol(replies.substr(first + 1));
  EXPECT_GE(after, before);
  EXPECT_LT(after - before, kPulsesPerSecond * kHeldMs / 1000 / 2)
      << "the stop waited for the first reply";
}

INSTANTIATE_TEST_SUITE_P(Holds, K450SimHeldReply,
                         testing::Values(HeldReplyCase{"LateFault",
                                                       {"--fault", "late=4000,on=position"}},
                                         HeldReplyCase{"ReplyDelay", {"--reply-delay", "4000"}}),
                         test_support::CaseName());

// Needs no device and no link, so it does without the fixture and runs the program through the
// shell, which redirects its output to a file.
TEST(K450SimFaultHelp, DescribesEveryFault) {
  PrivateRoot root;
  const std::string out = root.File("help.txt");
  ASSERT_EQ(std::system((kSim + " --help > " + out).c_str()), 0);
  const std::string help = test_support::ReadFileText(out);
  for (const char* word :
       {"--fault", "no-cr", "late", "trickle", "not-number", "huge", "flood", "silent", "vanish",
        "on=", "after=", "times=", "idn", "status", "position", "motion", "command"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
}

}  // namespace
