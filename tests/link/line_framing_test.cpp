// Line framing against a scripted controller on real sockets, through the real
// libstglink.so that def_usb loads from beside this program.
#include "line_framing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <future>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "case_name.h"
#include "def_usb.h"
#include "scripted_controller.h"
#include "sim_process.h"

namespace {

using line_framing::kMaxReplyBytes;
using test_support::kDrivenByTest;
using test_support::PrintTo;
using test_support::PrivateRoot;
using test_support::ScriptedController;

// `count` bytes of `pattern` repeated.
std::string Repeated(const std::string& pattern, std::size_t count) {
  std::string bytes;
  bytes.reserve(count);
  while (bytes.size() < count)
    bytes.append(pattern, 0, std::min(pattern.size(), count - bytes.size()));
  return bytes;
}

// A reply of `count` digits, as a controller writes a long number.
std::string Digits(std::size_t count) { return Repeated("1234567890", count); }

// Lines of any length compared; a long one is shown by its length and first difference.
testing::AssertionResult SameLine(const std::string& got, const std::string& expected) {
  if (got == expected) return testing::AssertionSuccess();
  if (got.size() <= 80 && expected.size() <= 80) {
    return testing::AssertionFailure() << '"' << got << "\" instead of \"" << expected << '"';
  }
  const auto [at, unused] = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
  return testing::AssertionFailure() << got.size() << " bytes instead of " << expected.size()
                                     << ", first difference at byte " << (at - got.begin());
}

class FramingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(def_usb::USBDrv_Init(), 0);
    ASSERT_NE(def_usb::USBDrv_Open(), 0);
  }
  void TearDown() override { def_usb::USBDrv_Close(); }
  // What the host has not read of what was sent, read now through the library.
  std::string ReadTheRest() {
    std::string rest;
    while (!peer_.AllSentRead()) {
      char buffer[65536];
      std::uint32_t got = 0;
      if (def_usb::USBDrv_Read(buffer, sizeof buffer, got) == 0) break;
      rest.append(buffer, got);
    }
    return rest;
  }

  PrivateRoot scratch_;
  ScriptedController peer_{kDrivenByTest};
};

struct Reply {
  bool complete;
  std::string line;
};

struct ReceiveCase {
  const char* name;
  std::vector<std::string> pieces;
  std::vector<Reply> replies;  // of successive ReceiveLine calls
};

class ReceiveTest : public FramingTest, public ::testing::WithParamInterface<ReceiveCase> {};

TEST_P(ReceiveTest, ReadsRepliesInOrder) {
  // Each piece once the host has read the one before.
  peer_.Play(test_support::Split(GetParam().pieces));
  for (const Reply& expected : GetParam().replies) {
    std::string reply = "left over";
    EXPECT_EQ(line_framing::ReceiveLine(reply), expected.complete);
    EXPECT_TRUE(SameLine(reply, expected.line));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReceiveTest,
    ::testing::Values(
        ReceiveCase{"ThreeLettersThenCarriageReturn", {"abc\r"}, {{true, "abc"}}},
        ReceiveCase{"CarriageReturnFirst", {"\r"}, {{true, ""}}},
        ReceiveCase{
            "SeveralReadsJoinedInOrder", {"VEL", "TRA,", "K4", "50\r"}, {{true, "VELTRA,K450"}}},
        ReceiveCase{"BytesAfterCarriageReturnLost", {"12\r34", "5\r"}, {{true, "12"}, {true, "5"}}},
        ReceiveCase{"LineFeedBeforeCarriageReturnStays", {"a\nb\r"}, {{true, "a\nb"}}},
        ReceiveCase{
            "LineFeedAfterCarriageReturnDropped", {"x\r\n", "y\r"}, {{true, "x"}, {true, "y"}}},
        ReceiveCase{
            "LineFeedInLaterReadBeginsNextReply", {"x\r", "\ny\r"}, {{true, "x"}, {true, "\ny"}}},
        ReceiveCase{"AllByteValuesButCarriageReturnKept",
                    {std::string("\x01\t\x7f\xff\x80 ", 6), std::string("\0z\r", 3)},
                    {{true, std::string("\x01\t\x7f\xff\x80 \0z", 8)}}},
        // Long numbers are kept whole, up to the longest line kept.
        ReceiveCase{"NumberOfThreeHundredThousandDigitsKeptWhole",
                    {Digits(300000) + "\r"},
                    {{true, Digits(300000)}}},
        ReceiveCase{"LongestLineKeptWhole",
                    {Digits(kMaxReplyBytes) + "\r", "7\r"},
                    {{true, Digits(kMaxReplyBytes)}, {true, "7"}}},
        // A longer line is no reply: read to its end, its start kept, the result false;
        // the next reply is read as usual.
        ReceiveCase{"LineOneByteTooLongIsNoReply",
                    {Digits(kMaxReplyBytes + 1) + "\r", "7\r"},
                    {{false, Digits(kMaxReplyBytes)}, {true, "7"}}},
        ReceiveCase{"TooLongLineInSeveralWritesReadToItsEnd",
                    {Digits(kMaxReplyBytes), Digits(100000), "12\r", "7\r"},
                    {{false, Digits(kMaxReplyBytes)}, {true, "7"}}}),
    test_support::CaseName());

// A controller that keeps sending without ever ending the line: the call ends once a read
// completes after the deadline, and nothing sent is lost between the reply and the pipe.
TEST_F(FramingTest, EndlessLineEndsAfterDeadlineKeepingEveryByte) {
  std::atomic<bool> stop{false};
  std::string sent;
  std::thread trickle([this, &stop, &sent] {
    for (int i = 0; !stop.load(); ++i) {
      const std::string piece(1, static_cast<char>('a' + i % 26));
      if (!peer_.Send(piece)) return;
      sent += piece;
      peer_.WaitConsumed(&stop);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  std::string reply;
  const bool complete = line_framing::ReceiveLine(reply);
  stop = true;
  trickle.join();

  EXPECT_FALSE(complete);
  EXPECT_GE(reply.size(), 2u) << "the call ended after its first read";
  EXPECT_EQ(reply + ReadTheRest(), sent);
}

// A controller that floods without ever ending the line: the call still ends once a read
// completes after the deadline, and keeps only the first kMaxReplyBytes bytes.
TEST_F(FramingTest, FloodEndsAfterDeadlineKeepingOnlyTheFirstBytes) {
  // A hang, not a speed: the call should end after about one second.
  constexpr std::chrono::seconds kHangBound{5};
  const std::string pattern = Repeated("abcdefghijklmnopqrstuvwxyz", 65536);
  peer_.StartFlood(pattern);
  auto reception = std::async(std::launch::async, [] {
    std::string reply;
    const bool complete = line_framing::ReceiveLine(reply);
    return std::make_pair(complete, std::move(reply));
  });
  const bool ended = reception.wait_for(kHangBound) == std::future_status::ready;
  const std::size_t sent = peer_.StopFlood();
  if (!ended) {
    peer_.Unplug();  // the reads fail from then on, so the call ends
    reception.wait();
    FAIL() << "ReceiveLine did not end within " << kHangBound.count() << " s of a flood";
  }
  const auto [complete, reply] = reception.get();
  const std::size_t readByHost = sent - ReadTheRest().size();

  EXPECT_FALSE(complete);
  ASSERT_GT(readByHost, kMaxReplyBytes) << "the flood never went past the longest line kept";
  EXPECT_TRUE(SameLine(reply, Repeated(pattern, kMaxReplyBytes)));
}

// Once the device is gone the next read fails at once; what came before stays.
TEST_F(FramingTest, FailedReadEndsWithWhatArrived) {
  peer_.Play(test_support::ThenUnplug(test_support::Whole("ab")));
  std::string reply;
  EXPECT_FALSE(line_framing::ReceiveLine(reply));
  EXPECT_EQ(reply, "ab");
}

struct SendCase {
  const char* name;
  std::string line;
  std::string bytes;
};

class SendTest : public FramingTest, public ::testing::WithParamInterface<SendCase> {};

TEST_P(SendTest, WritesLineAndCarriageReturn) {
  EXPECT_EQ(line_framing::SendLine(GetParam().line), 1);
  EXPECT_EQ(peer_.TakePending(), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Lines, SendTest,
                         ::testing::Values(SendCase{"EmptyCommandIsOneCarriageReturn", "", "\r"},
                                           SendCase{"Identity", "*IDN?", "*IDN?\r"},
                                           SendCase{"MotionQuery", "MotionAll?", "MotionAll?\r"},
                                           SendCase{"LongerThanOneReadPiece", std::string(300, 'x'),
                                                    std::string(300, 'x') + "\r"}),
                         test_support::CaseName());

TEST_F(FramingTest, SendWithoutOpenPipeGivesZero) {
  def_usb::USBDrv_Close();
  EXPECT_EQ(line_framing::SendLine("*IDN?"), 0);
  EXPECT_EQ(peer_.TakePending(), "");
}

}  // namespace
