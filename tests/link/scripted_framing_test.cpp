// Reception cases that no real driver produces, against scripted reads in this process:
// reads that complete with no bytes, failed reads, and reads that take longer than the
// deadline; and the result of a write as the framing hands it on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "case_name.h"
#include "line_framing.h"
#include "scripted_usb.h"

namespace {

using namespace std::chrono_literals;
using scripted_usb::ReadStep;
using scripted_usb::WriteStep;
using test_support::PrintTo;

struct ScriptedReceiveCase {
  const char* name;
  std::vector<ReadStep> script;
  bool complete;
  std::string reply;
  std::size_t reads;  // how many reads the call makes
};

class ScriptedReceiveTest : public ::testing::TestWithParam<ScriptedReceiveCase> {};

TEST_P(ScriptedReceiveTest, EndsAsScripted) {
  scripted_usb::Start(GetParam().script);
  std::string reply = "left over";
  EXPECT_EQ(line_framing::ReceiveLine(reply), GetParam().complete);
  EXPECT_EQ(reply, GetParam().reply);
  std::vector<std::uint32_t> asked;
  for (const scripted_usb::ReadRecord& read : scripted_usb::Reads()) {
    asked.push_back(read.countAsked);
  }
  EXPECT_EQ(asked, std::vector<std::uint32_t>(GetParam().reads, line_framing::kReadPiece));
  EXPECT_TRUE(scripted_usb::Writes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Reads, ScriptedReceiveTest,
    ::testing::Values(
        ScriptedReceiveCase{"EmptyReadIsFollowedByAnother",
                            {{.bytes = "ab"}, {.bytes = ""}, {.bytes = "c\r"}},
                            true,
                            "abc",
                            3},
        ScriptedReceiveCase{"EmptyFirstRead", {{.bytes = ""}, {.bytes = "x\r"}}, true, "x", 2},
        ScriptedReceiveCase{"FailedReadEndsAtOnce",
                            {{.bytes = "ab"}, {.result = 0, .bytes = "cd"}, {.bytes = "e\r"}},
                            false,
                            "ab",
                            2},
        ScriptedReceiveCase{
            "FailureIsLowSixteenBitsZero", {{.result = 65536, .bytes = "ab\r"}}, false, "", 1},
        ScriptedReceiveCase{
            "SuccessIsAnyLowSixteenBits", {{.result = 0x1FFFF, .bytes = "ab\r"}}, true, "ab", 1},
        ScriptedReceiveCase{"ReadEndingLineAfterDeadlineStillCompletes",
                            {{.bytes = "abc\rde", .wait = 1200ms}},
                            true,
                            "abc",
                            1},
        ScriptedReceiveCase{
            "ReadCompletingAfterDeadlineEndsCall",
            {{.bytes = "a", .wait = 300ms}, {.bytes = "b", .wait = 900ms}, {.bytes = "c\r"}},
            false,
            "ab",
            2},
        ScriptedReceiveCase{"EmptyReadAfterDeadlineEndsCall",
                            {{.bytes = "a"}, {.bytes = "", .wait = 1100ms}, {.bytes = "c\r"}},
                            false,
                            "a",
                            2}),
    test_support::CaseName());

struct ScriptedSendCase {
  const char* name;
  std::int32_t result;  // of the library's write
  std::int16_t sent;    // what SendLine gives
};

class ScriptedSendTest : public ::testing::TestWithParam<ScriptedSendCase> {};

// One write with the line's bytes and their number; the low 16 bits of the library's
// result come back as they are.
TEST_P(ScriptedSendTest, OneWriteResultUnconverted) {
  scripted_usb::Start({}, {WriteStep{GetParam().result}});
  EXPECT_EQ(line_framing::SendLine("*IDN?"), GetParam().sent);
  EXPECT_EQ(scripted_usb::Writes(), std::vector<std::string>{"*IDN?\r"});
  EXPECT_TRUE(scripted_usb::Reads().empty());
}

INSTANTIATE_TEST_SUITE_P(Results, ScriptedSendTest,
                         ::testing::Values(ScriptedSendCase{"Written", 1, 1},
                                           ScriptedSendCase{"Failed", 0, 0},
                                           ScriptedSendCase{"OtherTrueValue", 2, 2},
                                           ScriptedSendCase{"AllLowBits", -1, -1},
                                           ScriptedSendCase{"HighBitsOnly", 65536, 0},
                                           ScriptedSendCase{"HighAndLowBits", 65537, 1}),
                         test_support::CaseName());

}  // namespace
