// Reception cases that no real driver produces, against the fake library: reads that
// complete with no bytes, failed reads, and reads that take longer than the deadline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "fake_library_test.h"
#include "line_framing.h"

namespace {

struct FakeReceiveCase {
  const char* name;
  const char* script;
  bool complete;
  // What the caller's string holds afterwards, also on failure: bytes received before the call
  // gave up are kept.
  std::string reply;
  std::size_t reads;  // how many reads the call makes
};

// The fixture already brings in testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class FakeReceiveTest : public link_test::FakeLibraryTest,
                        public ::testing::WithParamInterface<FakeReceiveCase> {};

TEST_P(FakeReceiveTest, EndsAsScripted) {
  fake_.Script(GetParam().script);
  // Starts non-empty so that a call which receives nothing usable must still clear it, as the case
  // expecting an empty reply checks.
  std::string reply = "left over";
  EXPECT_EQ(line_framing::ReceiveLine(reply), GetParam().complete);
  EXPECT_EQ(reply, GetParam().reply);
  // Every read asks for 256 bytes, and the exact count shows that no read follows the end of the
  // call, even where the script has lines left.
  EXPECT_EQ(fake_.Calls(), std::vector<std::string>(GetParam().reads, "Read 256"));
}

// Only the low 16 bits of a read's result decide: 65536 is 0x10000, so it fails and its bytes are
// dropped, while 0x1FFFF leaves 0xFFFF and succeeds. A carriage return ends the line even in a
// late read, and the "de" after it is discarded. A late read without one keeps its bytes but ends
// the call, so "a" then "b" gives "ab" and false.
INSTANTIATE_TEST_SUITE_P(
    Reads, FakeReceiveTest,
    ::testing::Values(
        FakeReceiveCase{"EmptyReadIsFollowedByAnother",
                        "Read 1 \"ab\"\nRead 1 \"\"\nRead 1 \"c\\r\"\n", true, "abc", 3},
        FakeReceiveCase{"EmptyFirstRead", "Read 1 \"\"\nRead 1 \"x\\r\"\n", true, "x", 2},
        FakeReceiveCase{"FailedReadEndsAtOnce", "Read 1 \"ab\"\nRead 0 \"cd\"\nRead 1 \"e\\r\"\n",
                        false, "ab", 2},
        FakeReceiveCase{"FailureIsLowSixteenBitsZero", "Read 65536 \"ab\\r\"\n", false, "", 1},
        FakeReceiveCase{"SuccessIsAnyLowSixteenBits", "Read 0x1FFFF \"ab\\r\"\n", true, "ab", 1},
        FakeReceiveCase{"ReadEndingLineAfterDeadlineStillCompletes",
                        "Read 1 \"abc\\rde\" wait 1200\n", true, "abc", 1},
        FakeReceiveCase{"ReadCompletingAfterDeadlineEndsCall",
                        "Read 1 \"a\" wait 300\nRead 1 \"b\" wait 900\nRead 1 \"c\\r\"\n", false,
                        "ab", 2},
        FakeReceiveCase{"EmptyReadAfterDeadlineEndsCall",
                        "Read 1 \"a\"\nRead 1 \"\" wait 1100\nRead 1 \"c\\r\"\n", false, "a", 2}),
    test_support::CaseName());

struct FakeSendCase {
  const char* name;
  const char* script;
  std::int16_t result;
};

class FakeSendTest : public link_test::FakeLibraryTest,
                     public ::testing::WithParamInterface<FakeSendCase> {};

// One write with the line's bytes and their number; the low 16 bits of the library's
// result come back as they are.
TEST_P(FakeSendTest, OneWriteResultUnconverted) {
  fake_.Script(GetParam().script);
  EXPECT_EQ(line_framing::SendLine("*IDN?"), GetParam().result);
  // Five characters and the added carriage return make 6 bytes, sent in a single write even when
  // the result reports failure.
  EXPECT_EQ(fake_.Calls(), std::vector<std::string>{"Write 6 \"*IDN?\\r\""});
}

// The result is cut to 16 bits, not turned into 0 or 1: 2 stays 2, 65536 becomes 0 and 65537
// becomes 1.
INSTANTIATE_TEST_SUITE_P(Results, FakeSendTest,
                         ::testing::Values(FakeSendCase{"Written", "Write 1\n", 1},
                                           FakeSendCase{"Failed", "Write 0\n", 0},
                                           FakeSendCase{"OtherTrueValue", "Write 2\n", 2},
                                           FakeSendCase{"AllLowBits", "Write -1\n", -1},
                                           FakeSendCase{"HighBitsOnly", "Write 65536\n", 0},
                                           FakeSendCase{"HighAndLowBits", "Write 65537\n", 1}),
                         test_support::CaseName());

}  // namespace
