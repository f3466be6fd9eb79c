// The program's options, and how the axes stand at start as they say.
#include "options.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"

namespace {

using sim::AxisSetup;
using sim::OptionsResult;
using test_support::PrintTo;

struct AxisCase {
  const char* name;
  std::vector<std::string> args;
  // Options number the axes from 1, so "2:-500" is looked up at index 1.
  std::size_t axis;  // index of the axis looked at
  AxisSetup expected;
};

class SetsUpAxis : public testing::TestWithParam<AxisCase> {};

// Compares the axis field by field, then makes sure that the option did not spill over to other
// axes.
TEST_P(SetsUpAxis, AsTheOptionsSay) {
  sim::Options options;
  std::string error;
  ASSERT_EQ(sim::ParseOptions(GetParam().args, options, error), OptionsResult::kRun) << error;
  const AxisSetup& got = options.axes[GetParam().axis];
  const AxisSetup& want = GetParam().expected;
  EXPECT_EQ(got.selectable, want.selectable);
  EXPECT_EQ(got.connected, want.connected);
  EXPECT_EQ(got.travel.ccwEnd, want.travel.ccwEnd);
  EXPECT_EQ(got.travel.cwEnd, want.travel.cwEnd);
  EXPECT_EQ(got.ccwSoftLimit, want.ccwSoftLimit);
  EXPECT_EQ(got.cwSoftLimit, want.cwSoftLimit);
  EXPECT_EQ(got.place, want.place);
  EXPECT_EQ(got.count, want.count);
  for (std::size_t other = 0; other < options.axes.size(); ++other) {
    if (other == GetParam().axis) continue;
    // Only the signs of a spill are checked here: the two flags and the count must still have
    // their start values.
    EXPECT_TRUE(options.axes[other].selectable && options.axes[other].connected);
    EXPECT_EQ(options.axes[other].count, 0);
  }
}

// Starts from a default AxisSetup, so a case states only what its options change. The lambdas
// capture nothing, which lets them convert to this plain function pointer.
AxisSetup With(void (*change)(AxisSetup&)) {
  AxisSetup setup;
  change(setup);
  return setup;
}

INSTANTIATE_TEST_SUITE_P(
    Options, SetsUpAxis,
    testing::Values(
        AxisCase{"Nothing", {}, 0, {}},
        AxisCase{"Position", {"--position", "2:-500"}, 1, With([](AxisSetup& s) {
                   // Place and count are separate fields. With no limit state given, --position
                   // sets both to the same value.
                   s.place = s.count = -500;
                 })},
        AxisCase{"LastPositionWins",
                 {"--position", "2:5", "--position", "2:6"},
                 1,
                 With([](AxisSetup& s) { s.place = s.count = 6; })},
        AxisCase{"Unselectable", {"--state", "6:unselectable"}, 5, With([](AxisSetup& s) {
                   s.selectable = false;
                 })},
        AxisCase{"Disconnected", {"--state", "1:disconnected"}, 0, With([](AxisSetup& s) {
                   s.connected = false;
                 })},
        AxisCase{"Travel", {"--travel", "3:-10,20"}, 2, With([](AxisSetup& s) {
                   s.travel = {-10, 20};
                 })},
        AxisCase{"CwLimitAtTheDefaultEnd", {"--state", "1:cw-limit"}, 0, With([](AxisSetup& s) {
                   // 100000 is the clockwise end when no --travel is given. The state puts the
                   // axis there, and the count follows because no --position says otherwise.
                   s.place = s.count = 100000;
                 })},
        AxisCase{"CcwLimitOfItsTravelWithItsOwnCount",
                 {"--state", "4:ccw-limit", "--travel", "4:-300,300", "--position", "4:77"},
                 3,
                 With([](AxisSetup& s) {
                   s.travel = {-300, 300};
                   // The limit state decides the place and --position only the count, so the two
                   // differ: -300 and 77. The state comes before the travel it depends on, so it
                   // must be worked out after all the options have been read.
                   s.place = -300;
                   s.count = 77;
                 })},
        AxisCase{"CountOfAnEndMayLieBeyondTheTravel",
                 {"--state", "2:cw-limit", "--position", "2:2147483647"},
                 1,
                 With([](AxisSetup& s) {
                   s.place = 100000;
                   // The largest signed 32-bit number, far outside the travel. It is accepted
                   // because the limit state already fixes the place; without such a state a
                   // position beyond the travel is refused.
                   s.count = 2147483647;
                 })},
        AxisCase{"SoftLimits", {"--soft-limits", "5:-50,60"}, 4, With([](AxisSetup& s) {
                   s.ccwSoftLimit = -50;
                   s.cwSoftLimit = 60;
                 })},
        AxisCase{"OneSoftLimit", {"--soft-limits", "5:,60"}, 4, With([](AxisSetup& s) {
                   // The side left empty before the comma keeps its default, so only the clockwise
                   // limit differs.
                   s.cwSoftLimit = 60;
                 })},
        AxisCase{"CwSoftLimitAtTheCount",
                 {"--position", "2:40", "--state", "2:cw-soft-limit"},
                 1,
                 With([](AxisSetup& s) {
                   s.place = s.count = 40;
                   // This state sets the soft limit to the count instead of moving the axis: a
                   // count of 40 gives a limit of 40.
                   s.cwSoftLimit = 40;
                 })},
        AxisCase{"CcwSoftLimitAtTheCountWithACwOne",
                 {"--state", "3:ccw-soft-limit", "--soft-limits", "3:,10"},
                 2,
                 With([](AxisSetup& s) {
                   // No position is given, so the count is 0 and the counterclockwise limit
                   // becomes 0. The clockwise limit of 10 can be given as well, since it belongs
                   // to the other side.
                   s.ccwSoftLimit = 0;
                   s.cwSoftLimit = 10;
                 })},
        AxisCase{"StatesTogether",
                 {"--state", "1:unselectable", "--state", "1:disconnected"},
                 0,
                 With([](AxisSetup& s) {
                   // Repeated states for one axis add up, unlike repeated positions, where the
                   // last one wins.
                   s.selectable = false;
                   s.connected = false;
                 })}),
    test_support::CaseName());

struct WrongCase {
  const char* name;
  std::vector<std::string> args;
};

class RefusesOptions : public testing::TestWithParam<WrongCase> {};

// Only the result and a non-empty reason are checked, so the wording may change without breaking
// these cases.
TEST_P(RefusesOptions, WithAReason) {
  sim::Options options;
  std::string error;
  EXPECT_EQ(sim::ParseOptions(GetParam().args, options, error), OptionsResult::kWrong);
  EXPECT_NE(error, "");
}

// Several values lie just past an edge: 2147483648 is one more than a signed 32-bit number holds,
// 100001 is one beyond the default travel, and 18446744073709551616 is 2 to the power of 64. In
// the case of a soft limit state that crosses the other, the count of -9 becomes the clockwise
// limit, which lies below the counterclockwise one at -5. A reply delay of 1 with 400 zeros
// exceeds the largest double, about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    Options, RefusesOptions,
    testing::Values(
        WrongCase{"Unknown", {"--speed", "9"}}, WrongCase{"NoValue", {"--position"}},
        WrongCase{"AxisZero", {"--position", "0:5"}}, WrongCase{"AxisSeven", {"--position", "7:5"}},
        WrongCase{"NoAxis", {"--position", "5"}},
        WrongCase{"PositionNotANumber", {"--position", "1:five"}},
        WrongCase{"PositionWithPlus", {"--position", "1:+5"}},
        WrongCase{"PositionBeyond32Bits", {"--position", "1:2147483648"}},
        WrongCase{"PositionOutsideTravel", {"--position", "1:100001"}},
        WrongCase{"PositionOutsideItsTravel", {"--travel", "1:-5,5", "--position", "1:-6"}},
        WrongCase{"TravelWithoutTheOrigin", {"--travel", "1:10,20"}},
        WrongCase{"TravelEndOnTheOrigin", {"--travel", "1:-10,0"}},
        WrongCase{"TravelOneEnd", {"--travel", "1:-10"}},
        WrongCase{"TravelEmptySide", {"--travel", "1:,10"}},
        WrongCase{"SoftLimitsCrossed", {"--soft-limits", "1:10,-10"}},
        WrongCase{"SoftLimitsEqual", {"--soft-limits", "1:3,3"}},
        WrongCase{"SoftLimitNotANumber", {"--soft-limits", "1:a,b"}},
        WrongCase{"UnknownState", {"--state", "1:moving"}},
        WrongCase{"BothLimits", {"--state", "1:cw-limit", "--state", "1:ccw-limit"}},
        WrongCase{"BothSoftLimits", {"--state", "1:cw-soft-limit", "--state", "1:ccw-soft-limit"}},
        WrongCase{"SoftLimitStateAndValue",
                  {"--state", "1:cw-soft-limit", "--soft-limits", "1:-5,5"}},
        WrongCase{"SoftLimitStateCrossingTheOther",
                  {"--position", "1:-9", "--state", "1:cw-soft-limit", "--soft-limits", "1:-5,"}},
        WrongCase{"ReplyDelayTooLargeForADouble",
                  {"--reply-delay", std::string("1").append(400, '0')}},
        WrongCase{"ReplyDelayNegative", {"--reply-delay", "-1"}},
        WrongCase{"LogLimitZero", {"--log-limit", "0"}},
        WrongCase{"LogLimitNegative", {"--log-limit", "-1"}},
        WrongCase{"LogLimitWithPlus", {"--log-limit", "+100"}},
        WrongCase{"LogLimitWithUnit", {"--log-limit", "64M"}},
        WrongCase{"LogLimitFraction", {"--log-limit", "1.5"}},
        WrongCase{"LogLimitEmpty", {"--log-limit", ""}},
        WrongCase{"LogLimitBeyond64Bits", {"--log-limit", "18446744073709551616"}},
        WrongCase{"LogLimitWithoutValue", {"--log", "f", "--log-limit"}}),
    test_support::CaseName());

TEST(Options, HelpAndTheThreeTexts) {
  sim::Options options;
  std::string error;
  // Help is the result although an unknown option follows it, so asking for help does not depend
  // on the rest of the line.
  EXPECT_EQ(sim::ParseOptions({"--name", "a", "--help", "--bogus"}, options, error),
            OptionsResult::kHelp);
  EXPECT_EQ(sim::ParseOptions({"--name", "n", "--idn", "ACME,X1", "--log", "f"}, options, error),
            OptionsResult::kRun);
  // The same Options object served the call before, which was given the name "a"; the later parse
  // must leave "n" in it.
  EXPECT_EQ(options.name, "n");
  EXPECT_EQ(options.identity, "ACME,X1");
  EXPECT_EQ(options.logPath, "f");
}

struct ReplyDelayCase {
  const char* name;
  std::vector<std::string> args;
  // Held in nanoseconds so that fractions of a millisecond compare exactly.
  std::chrono::nanoseconds replyDelay;
};

class ReadsReplyDelay : public testing::TestWithParam<ReplyDelayCase> {};

TEST_P(ReadsReplyDelay, InMilliseconds) {
  sim::Options options;
  std::string error;
  ASSERT_EQ(sim::ParseOptions(GetParam().args, options, error), OptionsResult::kRun) << error;
  EXPECT_EQ(options.replyDelay, GetParam().replyDelay);
}

// The option is in milliseconds, so 0.25 gives 250 microseconds. The last case, a 1 after 400
// zeros, is too small for a double and counts as no delay, while a number too large for one is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Options, ReadsReplyDelay,
    testing::Values(ReplyDelayCase{"Default", {}, std::chrono::milliseconds(1)},
                    ReplyDelayCase{
                        "Fraction", {"--reply-delay", "0.25"}, std::chrono::microseconds(250)},
                    ReplyDelayCase{"TooSmallForADoubleIsNone",
                                   {"--reply-delay", "0." + std::string(400, '0') + "1"},
                                   std::chrono::nanoseconds(0)}),
    test_support::CaseName());

struct LogLimitCase {
  const char* name;
  std::vector<std::string> args;
  // Unsigned 64-bit, because the option accepts the whole range of that type from 1 upwards.
  std::uint64_t bytes;
};

class ReadsLogLimit : public testing::TestWithParam<LogLimitCase> {};

TEST_P(ReadsLogLimit, InBytes) {
  sim::Options options;
  std::string error;
  ASSERT_EQ(sim::ParseOptions(GetParam().args, options, error), OptionsResult::kRun) << error;
  EXPECT_EQ(options.logLimit, GetParam().bytes);
}

// The default is 64 * 1024 * 1024 = 67108864 bytes, and the smallest limit is 1, since 0 is
// refused. The largest is 2 to the power of 64 less one; its literal carries a u because no signed
// 64-bit type can hold it.
INSTANTIATE_TEST_SUITE_P(
    Options, ReadsLogLimit,
    testing::Values(LogLimitCase{"Default", {"--log", "f"}, 64 * 1024 * 1024},
                    LogLimitCase{"Smallest", {"--log-limit", "1"}, 1},
                    LogLimitCase{"WithTheLog", {"--log", "f", "--log-limit", "1048576"}, 1048576},
                    LogLimitCase{"LastWins", {"--log-limit", "5", "--log-limit", "7"}, 7},
                    LogLimitCase{
                        "Largest", {"--log-limit", "18446744073709551615"}, 18446744073709551615u}),
    test_support::CaseName());

}  // namespace
