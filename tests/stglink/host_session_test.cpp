// Each open of the device begins a new host session that nothing of an earlier one reaches:
// not a reply that an earlier host left unread, nor one still due for it, nor the part of a
// line it left, whether that host closed its pipes or was killed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "case_name.h"
#include "file_text.h"
#include "generous_bound.h"
#include "library_descriptor.h"
#include "link_exchange.h"
#include "sim_process.h"
#include "stglink.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::steady_clock;
using test_support::kGenerousBound;
using test_support::PrintTo;
using test_support::WriteThroughLink;

const std::string kIdentityReply = "VELTRA,K450,SIM,1.0\r";
const std::string kPositionQuery = "Axis1:Position?\r";
// The reply to the first position query goes out three seconds after it: long after the
// read that waited for it gave up, and after the next host has begun.
constexpr auto kLateBy = 3000ms;
const std::vector<std::string> kLatePosition = {"--fault", "late=3000,on=position,times=1"};
// What the simulator's log records when a host goes while replies wait for it.
const std::string kDroppedForAHostThatWent = "! host: a host has closed the device; ";

bool BeginSession() { return USBDrv_Init() == 1 && USBDrv_Open() == 1; }

// One reply through the library: reads until a carriage return has come, past reads that
// find nothing in time, up to the generous bound; what came.
std::string ReadReply() {
  const auto deadline = steady_clock::now() + kGenerousBound;
  std::string reply;
  while (reply.find('\r') == std::string::npos && steady_clock::now() < deadline) {
    char buffer[256];
    STGLINK_DWORD got = 0;
    if (USBDrv_Read(buffer, sizeof buffer, &got) != 0) reply.append(buffer, got);
  }
  return reply;
}

template <typename Condition>
bool WaitUntil(Condition condition) {
  const auto deadline = steady_clock::now() + kGenerousBound;
  while (!condition()) {
    if (steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// True once a reply waits unread on the library's read pipe.
bool ReplyWaits() {
  const std::vector<int> readPipes = stglink_test::LibraryDescriptorsOf("PIPE01");
  if (readPipes.size() != 1) return false;
  pollfd entry{readPipes.front(), POLLIN, 0};
  return poll(&entry, 1, static_cast<int>(std::chrono::milliseconds(kGenerousBound).count())) > 0;
}

// Another host: a process forked to do `prepare`, which then waits to be killed.
class OtherHost {
 public:
  explicit OtherHost(const std::function<bool()>& prepare) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      if (!prepare() || write(ready[1], "r", 1) != 1) _exit(1);
      for (;;) pause();
    }
    close(ready[1]);
    pollfd entry{ready[0], POLLIN, 0};
    char done = 0;
    ready_ =
        pid_ > 0 &&
        poll(&entry, 1, static_cast<int>(std::chrono::milliseconds(kGenerousBound).count())) > 0 &&
        read(ready[0], &done, 1) == 1;
    close(ready[0]);
  }
  OtherHost(const OtherHost&) = delete;
  OtherHost& operator=(const OtherHost&) = delete;
  ~OtherHost() { Kill(); }
  // True once `prepare` has succeeded.
  bool Ready() const { return ready_; }
  // SIGKILL, as a host dies that is killed in the middle of what it was doing.
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    EXPECT_EQ(waitpid(pid_, &status, 0), pid_);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the other host ended by itself";
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
};

class HostSessionTest : public testing::Test {
 protected:
  void Start(std::vector<std::string> args) {
    args.insert(args.end(), {"--log", root_.File("sim.log")});
    sim_ = std::make_unique<test_support::SimProcess>(K450SIM_PATH, args);
    ASSERT_TRUE(sim_->Ready());
  }
  void TearDown() override { USBDrv_Close(); }
  bool Logged(const std::string& text) const {
    return test_support::ReadFileText(root_.File("sim.log")).find(text) != std::string::npos;
  }
  // True once the simulator's log has the line `written` (with its carriage return) as taken.
  bool Received(const std::string& written) const {
    return Logged(" < " + written.substr(0, written.size() - 1) + "\n");
  }
  // The identity query of a host that has just begun its session, and what it reads back.
  std::string AskIdentity() {
    EXPECT_TRUE(WriteThroughLink("*IDN?\r"));
    return ReadReply();
  }

  test_support::PrivateRoot root_;
  std::unique_ptr<test_support::SimProcess> sim_;
};

// When the next host asks, relative to the time the late reply of the host before is due.
enum class NextHost {
  kBeginsAfterItCameDue,  // it was due before the open
  kAsksAfterItCameDue,    // it came due after the open
  kAsksBeforeItComesDue,  // it is due after the next host's question
};

struct LateReplyCase {
  const char* name;
  NextHost next;
};

class LateReplyOfAnEarlierHost : public HostSessionTest,
                                 public testing::WithParamInterface<LateReplyCase> {};

// As a panel that asked for the position and was closed before the reply came, and the next
// panel that starts.
TEST_P(LateReplyOfAnEarlierHost, NeverReachesTheNextHost) {
  Start(kLatePosition);
  ASSERT_TRUE(BeginSession());
  ASSERT_EQ(AskIdentity(), kIdentityReply);
  ASSERT_TRUE(WriteThroughLink(kPositionQuery));
  // Taken by the controller, so that a reply is owed.
  ASSERT_TRUE(WaitUntil([this] { return Received(kPositionQuery); }));
  const auto due = steady_clock::now() + kLateBy;
  ASSERT_NE(USBDrv_Close(), 0);
  const auto cameDue = [due] { return steady_clock::now() >= due; };

  if (GetParam().next == NextHost::kBeginsAfterItCameDue) {
    ASSERT_TRUE(WaitUntil(cameDue));
  }
  ASSERT_TRUE(BeginSession());
  if (GetParam().next == NextHost::kAsksAfterItCameDue) {
    ASSERT_TRUE(WaitUntil(cameDue));
  }
  EXPECT_EQ(AskIdentity(), kIdentityReply);
  // The session goes on as any other.
  ASSERT_TRUE(WriteThroughLink(kPositionQuery));
  EXPECT_EQ(ReadReply(), "0\r");
  EXPECT_TRUE(Logged(kDroppedForAHostThatWent)) << "the late reply was not dropped";
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, LateReplyOfAnEarlierHost,
    testing::Values(LateReplyCase{"DueBeforeTheOpen", NextHost::kBeginsAfterItCameDue},
                    LateReplyCase{"DueAfterTheOpen", NextHost::kAsksAfterItCameDue},
                    LateReplyCase{"DueAfterTheNextQuestion", NextHost::kAsksBeforeItComesDue}),
    test_support::CaseName());

struct KilledHostCase {
  const char* name;
  std::vector<std::string> simArgs;
  std::string written;  // what the killed host wrote last
  bool replyWaits;      // killed once the reply waits unread on its read pipe
};

class KilledHost : public HostSessionTest, public testing::WithParamInterface<KilledHostCase> {};

// Another process begins a session, writes and is killed before it reads; then this process
// begins one. What the killed host wrote reaches the controller, part line or whole, whether
// or not it was taken before the kill.
TEST_P(KilledHost, LeavesNothingForTheNextHost) {
  const KilledHostCase& tested = GetParam();
  Start(tested.simArgs);
  OtherHost other([&tested] {
    return BeginSession() && WriteThroughLink(tested.written) &&
           (!tested.replyWaits || ReplyWaits());
  });
  if (other.Ready() && tested.written.ends_with('\r')) {
    EXPECT_TRUE(WaitUntil([this, &tested] { return Received(tested.written); }))
        << "the controller did not take the line";
  }
  other.Kill();
  ASSERT_TRUE(other.Ready()) << "the other host did not write, or no reply came";

  ASSERT_TRUE(BeginSession());
  EXPECT_EQ(AskIdentity(), kIdentityReply);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, KilledHost,
    testing::Values(KilledHostCase{"ReplyWaitingUnread", {}, kPositionQuery, true},
                    KilledHostCase{"ReplyStillDue", kLatePosition, kPositionQuery, false},
                    KilledHostCase{"LineCutShort", {}, "Axis1:Posi", false}),
    test_support::CaseName());

}  // namespace
