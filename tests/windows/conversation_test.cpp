// Command lines and replies through STGLINK.DLL with k450sim.exe, under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "case_name.h"
#include "k450sim_process.h"
#include "line_exchange.h"
#include "start_state_cases.h"
#include "wine_tests.h"

namespace {

using wine_test::Ask;
using wine_test::ReadReply;
using wine_test::SendLine;
using wine_test::SimProcess;
using wine_test::Stglink;

// Writes `bytes` in one write; false unless all of them went.
bool Write(const std::string& bytes) {
  STGLINK_DWORD written = 0;
  return Stglink().write(bytes.data(), static_cast<STGLINK_DWORD>(bytes.size()), &written) != 0 &&
         written == bytes.size();
}

// A simulator started with `args`, found and opened through the library.
class Conversation : public testing::Test {
 protected:
  void Open(const std::vector<std::string>& args = {}) {
    sim_ = std::make_unique<SimProcess>(args);
    ASSERT_TRUE(sim_->Ready());
    ASSERT_EQ(Stglink().init(), 1);
    ASSERT_EQ(Stglink().open(), 1);
  }
  void TearDown() override { Stglink().close(); }

  std::unique_ptr<SimProcess> sim_;
};

struct IdentityCase {
  std::string name;
  std::vector<std::string> args;
  std::string reply;
};

class ConversationIdentity : public Conversation,
                             public testing::WithParamInterface<IdentityCase> {};

TEST_P(ConversationIdentity, TheIdentityQueryGetsItsReplyLine) {
  Open(GetParam().args);
  EXPECT_EQ(Ask(Stglink(), "*IDN?"), GetParam().reply);
}

INSTANTIATE_TEST_SUITE_P(
    Identities, ConversationIdentity,
    testing::Values(IdentityCase{"Default", {}, "VELTRA,K450,SIM,1.0\r"},
                    IdentityCase{"Given", {"--idn", "VELTRA,K452,2.1"}, "VELTRA,K452,2.1\r"},
                    IdentityCase{"NotK4", {"--idn", "ACME,X1"}, "ACME,X1\r"}),
    test_support::CaseName());

// Each reply goes out no sooner than its delay after its query (a round trip takes well
// under a millisecond without one; only the lower bound is checked, which load cannot
// break).
TEST_F(Conversation, RepliesWaitTheReplyDelay) {
  Open({"--reply-delay", "400"});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Ask(Stglink(), "*IDN?"), "VELTRA,K450,SIM,1.0\r");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(390));
}

// A host that asks twice and closes before the replies come, and the host that opens after
// it: the simulator, busy with the first line's reply, answers the second line once the
// next host is connected, but it was the first host's, and the next host's first reply is
// its own.
TEST_F(Conversation, RepliesForAnEarlierHostNeverReachTheNext) {
  Open({"--reply-delay", "500"});
  ASSERT_EQ(Ask(Stglink(), "*IDN?"), "VELTRA,K450,SIM,1.0\r");
  ASSERT_TRUE(SendLine(Stglink(), "Axis1:Position?"));
  ASSERT_TRUE(SendLine(Stglink(), "Axis2:Position?"));
  ASSERT_NE(Stglink().close(), 0);
  ASSERT_EQ(Stglink().init(), 1);
  ASSERT_EQ(Stglink().open(), 1);
  EXPECT_EQ(Ask(Stglink(), "*IDN?"), "VELTRA,K450,SIM,1.0\r");
}

// A host that leaves a line cut short and closes, and the next host: the next host's lines
// are its own, whether the simulator takes the part line before them or between them.
TEST_F(Conversation, APartLineOfAnEarlierHostIsNoPartOfTheNextHostsLines) {
  Open();
  ASSERT_TRUE(Write("Axis1:Posi"));
  ASSERT_NE(Stglink().close(), 0);
  ASSERT_EQ(Stglink().init(), 1);
  ASSERT_EQ(Stglink().open(), 1);
  EXPECT_EQ(Ask(Stglink(), "*IDN?"), "VELTRA,K450,SIM,1.0\r");
  EXPECT_EQ(Ask(Stglink(), "Axis1:Position?"), "0\r");
}

class ConversationState : public Conversation,
                          public testing::WithParamInterface<test_support::StartStateCase> {};

TEST_P(ConversationState, StatusAndPositionQueriesGetTheAxisState) {
  Open(GetParam().args);
  std::string replies;
  for (const char* query : test_support::kStartStateQueries) replies += Ask(Stglink(), query);
  EXPECT_EQ(replies, GetParam().replies);
  // Four queries on one line: four replies, in order; another axis is untouched.
  ASSERT_TRUE(SendLine(Stglink(), test_support::kOtherAxisQueries));
  std::string others;
  while (std::count(others.begin(), others.end(), '\r') < 4) {
    const std::string more = ReadReply(Stglink());
    if (more.empty()) break;
    others += more;
  }
  EXPECT_EQ(others, test_support::kOtherAxisReplies);
}

INSTANTIATE_TEST_SUITE_P(States, ConversationState,
                         testing::ValuesIn(test_support::StartStateCases()),
                         test_support::CaseName());

TEST_F(Conversation, ALineWrittenInPiecesGetsOneReply) {
  Open();
  ASSERT_TRUE(Write("*ID"));
  ASSERT_TRUE(Write("N?\r"));
  EXPECT_EQ(ReadReply(Stglink()), "VELTRA,K450,SIM,1.0\r");
}

TEST_F(Conversation, LinesInOneWriteAreAnsweredInOrder) {
  Open({"--idn", "VELTRA,K450,SEQ"});
  ASSERT_TRUE(Write("*IDN?\r*IDN?\r*IDN?\r"));
  std::string replies;
  while (replies.size() < 3 * std::strlen("VELTRA,K450,SEQ\r")) {
    const std::string more = ReadReply(Stglink());
    if (more.empty()) break;
    replies += more;
  }
  EXPECT_EQ(replies, "VELTRA,K450,SEQ\rVELTRA,K450,SEQ\rVELTRA,K450,SEQ\r");
}

TEST_F(Conversation, ALineItDoesNotKnowGetsNoReply) {
  Open();
  // The next bytes to come are the identity's.
  ASSERT_TRUE(SendLine(Stglink(), "HELLO?"));
  EXPECT_EQ(Ask(Stglink(), "*IDN?"), "VELTRA,K450,SIM,1.0\r");
}

TEST_F(Conversation, StatusReadTakesEightBytesOfTheReplyFromTheReadPipe) {
  Open();
  ASSERT_TRUE(SendLine(Stglink(), "*IDN?"));
  char bytes[16];
  std::memset(bytes, 0x5A, sizeof bytes);
  STGLINK_DWORD count = 0;
  ASSERT_NE(Stglink().statusRead(bytes, &count), 0);
  ASSERT_EQ(count, 8u);
  EXPECT_EQ(std::string(bytes, 8), "VELTRA,K");
  for (std::size_t i = 8; i < sizeof bytes; ++i) EXPECT_EQ(bytes[i], 0x5A) << "byte " << i;
  EXPECT_EQ(ReadReply(Stglink()), "450,SIM,1.0\r");
}

}  // namespace
