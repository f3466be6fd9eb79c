// The program's options, and how the axes stand at start as they say.
#include "options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "device_name.h"
#include "help_entries.h"

namespace {

using sim::AxisSetup;
using sim::OptionsResult;
using sim::Simulator;
using test_support::PrintTo;

// Feeds argument lists to sim::ParseOptions and checks its result code, the Options it fills in
// and the error text it gives. The parameterized suites share one pattern: a struct holds the
// arguments and the outcome, a TEST_P parses them into a fresh Options, and the list after it
// supplies the cases. The OptionTable tests then hold the option table, the parser and the help
// text against one another for both simulators, so an option added to one of them alone makes a
// test fail. Nothing here starts a simulator or opens a device.
struct AxisCase {
  const char* name;
  std::vector<std::string> args;
  // Counts from 0, whereas the options count axes from 1: the value 2:-500 is looked for at index
  // 1.
  std::size_t axis;  // index of the axis looked at
  AxisSetup expected;
};

class SetsUpAxis : public testing::TestWithParam<AxisCase> {};

TEST_P(SetsUpAxis, AsTheOptionsSay) {
  sim::Options options;
  std::string error;
  ASSERT_EQ(sim::ParseOptions(sim::Simulator::kLinux, GetParam().args, options, error),
            OptionsResult::kRun)
      << error;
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
  // An option for one axis must leave the others at their start values. This catches a parser that
  // writes to the wrong axis or to all of them.
  for (std::size_t other = 0; other < options.axes.size(); ++other) {
    if (other == GetParam().axis) continue;
    EXPECT_TRUE(options.axes[other].selectable && options.axes[other].connected);
    EXPECT_EQ(options.axes[other].count, 0);
  }
}

// Begins with a default AxisSetup, so a case names only the fields its options change and the rest
// are checked against the defaults. The parameter is a plain function pointer, so the lambdas
// passed in cannot capture anything.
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
                   // Without a limit state, --position sets both where the axis stands and what it
                   // counts, so the two stay equal.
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
                   // No --travel is given, so the axis stands at the default cw end, 100000, and
                   // its count follows it there.
                   s.place = s.count = 100000;
                 })},
        AxisCase{"CcwLimitOfItsTravelWithItsOwnCount",
                 {"--state", "4:ccw-limit", "--travel", "4:-300,300", "--position", "4:77"},
                 3,
                 With([](AxisSetup& s) {
                   s.travel = {-300, 300};
                   // The state fixes the place at the ccw end of the axis's own travel, although
                   // --travel comes after --state. The order of different options therefore does
                   // not matter.
                   s.place = -300;
                   // With a limit state, --position no longer moves the axis; it only says what
                   // the count reads there.
                   s.count = 77;
                 })},
        AxisCase{"CountOfAnEndMayLieBeyondTheTravel",
                 {"--state", "2:cw-limit", "--position", "2:2147483647"},
                 1,
                 With([](AxisSetup& s) {
                   s.place = 100000;
                   // The largest 32-bit count is accepted because the place comes from the state.
                   // Without a limit state a position of 100001 is already refused, as it would
                   // put the axis outside its travel.
                   s.count = 2147483647;
                 })},
        AxisCase{"SoftLimits", {"--soft-limits", "5:-50,60"}, 4, With([](AxisSetup& s) {
                   s.ccwSoftLimit = -50;
                   s.cwSoftLimit = 60;
                 })},
        AxisCase{"OneSoftLimit", {"--soft-limits", "5:,60"}, 4, With([](AxisSetup& s) {
                   // An empty side of the pair leaves that soft limit as it was by default.
                   // --travel does not allow this and needs both ends.
                   s.cwSoftLimit = 60;
                 })},
        AxisCase{"CwSoftLimitAtTheCount",
                 {"--position", "2:40", "--state", "2:cw-soft-limit"},
                 1,
                 With([](AxisSetup& s) {
                   s.place = s.count = 40;
                   // The state puts the cw soft limit at the axis's own count, so 40 appears in
                   // all three fields.
                   s.cwSoftLimit = 40;
                 })},
        AxisCase{"CcwSoftLimitAtTheCountWithACwOne",
                 {"--state", "3:ccw-soft-limit", "--soft-limits", "3:,10"},
                 2,
                 With([](AxisSetup& s) {
                   // No position is given, so the count is 0 and the ccw soft limit lands there.
                   // --soft-limits may still supply the other side; giving a value for the side
                   // that the state sets is refused.
                   s.ccwSoftLimit = 0;
                   s.cwSoftLimit = 10;
                 })},
        AxisCase{"StatesTogether",
                 {"--state", "1:unselectable", "--state", "1:disconnected"},
                 0,
                 With([](AxisSetup& s) {
                   // Several --state options for one axis add up, whereas a repeated --position
                   // replaces the one before.
                   s.selectable = false;
                   s.connected = false;
                 })}),
    test_support::CaseName());

struct WrongCase {
  const char* name;
  std::vector<std::string> args;
};

class RefusesOptions : public testing::TestWithParam<WrongCase> {};

TEST_P(RefusesOptions, WithAReason) {
  sim::Options options;
  std::string error;
  EXPECT_EQ(sim::ParseOptions(sim::Simulator::kLinux, GetParam().args, options, error),
            OptionsResult::kWrong);
  // Any text will do here; the exact wording is checked in SaysWhyItRefuses.
  EXPECT_NE(error, "");
}

// Several cases lie just past a bound: 2147483648 is one more than a signed 32-bit number holds,
// 100001 one more than the default travel, and 18446744073709551616 is 2 to the power of 64. A
// travel must reach to both sides of 0, so -10,0 is refused, and the ccw soft limit must be below
// the cw one, so 3,3 is too. In SoftLimitStateCrossingTheOther the state puts the cw limit at the
// count, -9, which is below the ccw limit of -5.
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
  // Help wins as soon as it is read: the unknown option after it no longer turns the result into
  // kWrong.
  EXPECT_EQ(sim::ParseOptions(sim::Simulator::kLinux, {"--name", "a", "--help", "--bogus"}, options,
                              error),
            OptionsResult::kHelp);
  // The same Options object is used again, so the name must come out as "n" whatever the first
  // call left in it.
  EXPECT_EQ(sim::ParseOptions(sim::Simulator::kLinux,
                              {"--name", "n", "--idn", "ACME,X1", "--log", "f"}, options, error),
            OptionsResult::kRun);
  EXPECT_EQ(options.name, "n");
  EXPECT_EQ(options.identity, "ACME,X1");
  EXPECT_EQ(options.logPath, "f");
}

struct ReplyDelayCase {
  const char* name;
  std::vector<std::string> args;
  // Held in nanoseconds so that fractions of a millisecond compare exactly: 0.25 ms is 250000 ns.
  std::chrono::nanoseconds replyDelay;
};

class ReadsReplyDelay : public testing::TestWithParam<ReplyDelayCase> {};

TEST_P(ReadsReplyDelay, InMilliseconds) {
  sim::Options options;
  std::string error;
  ASSERT_EQ(sim::ParseOptions(sim::Simulator::kLinux, GetParam().args, options, error),
            OptionsResult::kRun)
      << error;
  EXPECT_EQ(options.replyDelay, GetParam().replyDelay);
}

// The last case is a 1 in the 401st decimal place, smaller than the smallest double. It counts as
// no delay, whereas a number too large for a double is refused among the wrong cases.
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
  std::uint64_t bytes;
};

class ReadsLogLimit : public testing::TestWithParam<LogLimitCase> {};

TEST_P(ReadsLogLimit, InBytes) {
  sim::Options options;
  std::string error;
  ASSERT_EQ(sim::ParseOptions(sim::Simulator::kLinux, GetParam().args, options, error),
            OptionsResult::kRun)
      << error;
  EXPECT_EQ(options.logLimit, GetParam().bytes);
}

// The default is 64 * 1024 * 1024 = 67108864 bytes. The largest value is 2 to the power of 64 less
// 1, which only an unsigned 64-bit field can hold; one more is refused.
INSTANTIATE_TEST_SUITE_P(
    Options, ReadsLogLimit,
    testing::Values(LogLimitCase{"Default", {"--log", "f"}, 64 * 1024 * 1024},
                    LogLimitCase{"Smallest", {"--log-limit", "1"}, 1},
                    LogLimitCase{"WithTheLog", {"--log", "f", "--log-limit", "1048576"}, 1048576},
                    LogLimitCase{"LastWins", {"--log-limit", "5", "--log-limit", "7"}, 7},
                    LogLimitCase{
                        "Largest", {"--log-limit", "18446744073709551615"}, 18446744073709551615u}),
    test_support::CaseName());

constexpr Simulator kBothSimulators[] = {Simulator::kLinux, Simulator::kWine};

struct RefusalCase {
  const char* name;
  std::vector<std::string> args;
  std::string error;
};

class SaysWhyItRefuses : public testing::TestWithParam<RefusalCase> {};

TEST_P(SaysWhyItRefuses, InBothSimulators) {
  for (const Simulator simulator : kBothSimulators) {
    sim::Options options;
    std::string error;
    EXPECT_EQ(sim::ParseOptions(simulator, GetParam().args, options, error), OptionsResult::kWrong);
    // The whole text is compared, so a change of wording has to be made here as well. The
    // simulator's number is printed because a failure inside the loop would not tell which of the
    // two it was.
    EXPECT_EQ(error, GetParam().error) << "simulator " << static_cast<int>(simulator);
  }
}

// In NoValue, --log takes "f" and only --idn, the last argument, is left without a value.
// AxesAtOdds shows that messages number the axes from 1, as the options do. The two name cases get
// their expected text from sim::NotADeviceName, so they follow its wording.
INSTANTIATE_TEST_SUITE_P(
    Options, SaysWhyItRefuses,
    testing::Values(
        RefusalCase{"Unknown", {"--speed", "9"}, "unknown option --speed"},
        RefusalCase{"NoValue", {"--log", "f", "--idn"}, "--idn needs a value"},
        RefusalCase{"LogLimit",
                    {"--log-limit", "0"},
                    "not a value of --log-limit: \"0\" (a number of bytes, 1 or more)"},
        RefusalCase{"ReplyDelay",
                    {"--reply-delay", "-1"},
                    "not a value of --reply-delay: \"-1\" (0 to 60000 milliseconds)"},
        RefusalCase{"AxisValue",
                    {"--state", "1:moving"},
                    "not a value of --state: \"1:moving\" (see --help)"},
        RefusalCase{
            "NoAxis", {"--travel", "-5,5"}, "not a value of --travel: \"-5,5\" (see --help)"},
        RefusalCase{"Fault",
                    {"--fault", "late=x"},
                    "--fault late=x: not a value of the fault late: \"late=x\" (see --help)"},
        RefusalCase{"NotADeviceName", {"--name", "K450 1"}, sim::NotADeviceName("K450 1")},
        RefusalCase{"DotDotIsNoName", {"--name", ".."}, sim::NotADeviceName("..")},
        RefusalCase{"AxesAtOdds",
                    {"--state", "2:cw-limit", "--state", "2:ccw-limit"},
                    "axis 2: cw-limit and ccw-limit cannot both hold"}),
    test_support::CaseName());

// The parser knows exactly the options of the table, each for the programs that take it.
TEST(OptionTable, IsWhatTheParserReads) {
  for (const Simulator simulator : kBothSimulators) {
    for (const sim::OptionRule& option : sim::OptionTable()) {
      for (const std::string_view spelling : {option.name, option.alias}) {
        // An option without an alias has an empty one, which is not a spelling to try.
        if (spelling.empty()) continue;
        sim::Options options;
        std::string error;
        // The spelling is the only argument, so the answer shows how the parser sees it: unknown,
        // complete as it stands, or lacking a value.
        const OptionsResult result =
            sim::ParseOptions(simulator, {std::string(spelling)}, options, error);
        if (!sim::Takes(simulator, option)) {
          EXPECT_EQ(error, "unknown option " + std::string(spelling));
        } else if (option.value.empty()) {
          // An option without a value may give kRun or, like --help, kHelp; it only must not be
          // refused.
          EXPECT_NE(result, OptionsResult::kWrong) << spelling << ": " << error;
        } else {
          EXPECT_EQ(error, std::string(spelling) + " needs a value");
        }
      }
    }
  }
}

// Every entry of the options' help names an option the program takes, and every state
// listed under --state is one it reads.
TEST(OptionTable, IsWhatTheHelpLists) {
  for (const Simulator simulator : kBothSimulators) {
    const std::string help = sim::OptionsHelp(simulator);
    EXPECT_EQ(test_support::OptionsAmiss(help, simulator), std::vector<std::string>());
    bool inStates = false;
    std::size_t states = 0;
    for (const std::string& line : test_support::HelpLines(help)) {
      if (line.rfind("  -", 0) == 0) {
        // Bound once so that begin and end belong to the same table.
        const auto& table = sim::OptionTable();
        EXPECT_TRUE(std::any_of(table.begin(), table.end(), [&](const sim::OptionRule& option) {
          return sim::Takes(simulator, option) && test_support::IsEntryOf(line, option);
        })) << line;
        // True from the --state entry until the next option's entry, so the lines between them are
        // read as its states.
        inStates = line.rfind("  --state ", 0) == 0;
        continue;
      }
      // A state's line has exactly six blanks before its first word. A line indented further
      // continues a description and is skipped.
      if (!inStates || line.rfind("      ", 0) != 0 || line[6] == ' ') continue;
      // Cuts out the word from column 6 up to the next blank. If no blank follows, the count
      // becomes huge and substr takes the rest of the line.
      const std::string state = line.substr(6, line.find(' ', 6) - 6);
      sim::Options options;
      std::string error;
      EXPECT_EQ(sim::ParseOptions(simulator, {"--state", "3:" + state}, options, error),
                OptionsResult::kRun)
          << state << ": " << error;
      ++states;
    }
    // Guards against a change in the help's layout: if no line were recognized as a state, the
    // loop would check nothing and still pass.
    EXPECT_EQ(states, 6u);
  }
}

struct StopOnEofCase {
  const char* name;
  std::vector<std::string> args;
  bool stopOnEof;
  // Checked along with the flag to show that --stop-on-eof does not swallow the argument after it
  // and is not taken for a flag where it stands as a value.
  std::string identity;
};

class ReadsStopOnEof : public testing::TestWithParam<StopOnEofCase> {};

TEST_P(ReadsStopOnEof, UnderWine) {
  sim::Options options;
  std::string error;
  // Parsed as the Wine program, since --stop-on-eof is not among the options in the Linux
  // program's help.
  ASSERT_EQ(sim::ParseOptions(Simulator::kWine, GetParam().args, options, error),
            OptionsResult::kRun)
      << error;
  EXPECT_EQ(options.stopOnEof, GetParam().stopOnEof);
  EXPECT_EQ(options.identity, GetParam().identity);
}

INSTANTIATE_TEST_SUITE_P(
    Options, ReadsStopOnEof,
    testing::Values(StopOnEofCase{"Absent", {"--idn", "A"}, false, "A"},
                    StopOnEofCase{"First", {"--stop-on-eof", "--idn", "A"}, true, "A"},
                    StopOnEofCase{"Last", {"--idn", "A", "--stop-on-eof"}, true, "A"},
                    StopOnEofCase{
                        "Twice", {"--stop-on-eof", "--stop-on-eof"}, true, "VELTRA,K450,SIM,1.0"},
                    // A value is a value, whatever it looks like.
                    StopOnEofCase{"AsAValue", {"--idn", "--stop-on-eof"}, false, "--stop-on-eof"}),
    test_support::CaseName());

}  // namespace
