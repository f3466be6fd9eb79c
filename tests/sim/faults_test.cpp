// The --fault options as read, the kinds of line they are chosen by, and the flood's bytes.
#include "faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>

#include "case_name.h"
#include "fault_injector.h"
#include "flood.h"
#include "options.h"

namespace {

using namespace std::chrono_literals;
using sim::Fault;
using sim::FaultRule;
using test_support::PrintTo;

// Checks three separate pieces of the simulator by value, with no device or clock: text goes in
// and the resulting rule, mask or byte string is compared. Accepted fault texts are matched
// against a complete expected rule, while refused ones must yield no rule and a reason. Two
// further tests go through the whole option parser, to show that fault rules survive among other
// arguments and that a bad one is named. The remaining tests cover the line kinds that a rule's
// `on=` setting selects by, and the flood's repeating byte sequence. No state passes from one test
// to another, so they can run in any order.
struct RuleCase {
  const char* name;
  const char* text;
  FaultRule expected;
};

// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of RuleCase. It puts the option text beside the case name in a failure.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name << ": " << c.text; }

// Builds the expected rule from a default FaultRule plus the few fields `change` sets, so a case
// also states that parsing leaves the other fields at their defaults. `change` is a plain function
// pointer: the lambdas passed to it cannot capture anything.
FaultRule Rule(
    Fault fault, void (*change)(FaultRule&) = [](FaultRule&) {}) {
  FaultRule rule;
  rule.fault = fault;
  change(rule);
  return rule;
}

class ReadsFaultRule : public testing::TestWithParam<RuleCase> {};

TEST_P(ReadsFaultRule, AsWritten) {
  std::string error;
  const std::optional<FaultRule> rule = sim::ReadFaultRule(GetParam().text, error);
  // Has to be an ASSERT: the next line dereferences the optional, which is undefined when it is
  // empty.
  ASSERT_TRUE(rule) << error;
  EXPECT_EQ(*rule, GetParam().expected);
}

// A bare name and a name with a value are different inputs: `not-number` gives the text ERR,
// `not-number=` gives an empty one. For `huge` the value counts nines and its sign is carried
// over, so `huge=-3` becomes -999; the default flood is 4 << 20 = 4194304 bytes. `on=any` equals
// leaving `on` out.
INSTANTIATE_TEST_SUITE_P(
    Faults, ReadsFaultRule,
    testing::Values(
        RuleCase{"NoCarriageReturn", "no-cr", Rule(Fault::kNoCarriageReturn)},
        RuleCase{"Silent", "silent", Rule(Fault::kSilent)},
        RuleCase{"LateByDefault", "late",
                 Rule(Fault::kLate, [](FaultRule& r) { r.span = 1500ms; })},
        RuleCase{"LateBy", "late=2500", Rule(Fault::kLate, [](FaultRule& r) { r.span = 2500ms; })},
        RuleCase{"TrickleByDefault", "trickle",
                 Rule(Fault::kTrickle, [](FaultRule& r) { r.span = 300ms; })},
        RuleCase{"TrickleGap", "trickle=0",
                 Rule(Fault::kTrickle, [](FaultRule& r) { r.span = 0ms; })},
        RuleCase{"NotNumberByDefault", "not-number",
                 Rule(Fault::kNotNumber, [](FaultRule& r) { r.text = "ERR"; })},
        RuleCase{"NotNumberText", "not-number=NaN",
                 Rule(Fault::kNotNumber, [](FaultRule& r) { r.text = "NaN"; })},
        RuleCase{"NotNumberEmpty", "not-number=", Rule(Fault::kNotNumber)},
        RuleCase{"HugeByDefault", "huge",
                 Rule(Fault::kHuge, [](FaultRule& r) { r.text = std::string(400, '9'); })},
        RuleCase{"HugeNegative", "huge=-3",
                 Rule(Fault::kHuge, [](FaultRule& r) { r.text = "-999"; })},
        RuleCase{"FloodByDefault", "flood",
                 Rule(Fault::kFlood, [](FaultRule& r) { r.bytes = std::size_t{4} << 20; })},
        RuleCase{"FloodBytes", "flood=10", Rule(Fault::kFlood, [](FaultRule& r) { r.bytes = 10; })},
        RuleCase{"VanishForGood", "vanish", Rule(Fault::kVanish)},
        RuleCase{"VanishAndReturn", "vanish=3000",
                 Rule(Fault::kVanish, [](FaultRule& r) { r.span = 3000ms; })},
        RuleCase{"OnKinds", "silent,on=status+motion",
                 Rule(Fault::kSilent,
                      [](FaultRule& r) { r.kinds = sim::kStatusLine | sim::kMotionLine; })},
        RuleCase{"OnAny", "silent,on=any", Rule(Fault::kSilent)},
        RuleCase{"VanishOnCommand", "vanish,on=command",
                 Rule(Fault::kVanish, [](FaultRule& r) { r.kinds = sim::kCommandLine; })},
        RuleCase{"AfterAndTimes", "late=1200,after=7,times=2,on=idn",
                 Rule(Fault::kLate,
                      [](FaultRule& r) {
                        r.span = 1200ms;
                        r.after = 7;
                        r.times = 2;
                        r.kinds = sim::kIdentityLine;
                      })}),
    test_support::CaseName());

struct WrongCase {
  const char* name;
  const char* text;
};

void PrintTo(const WrongCase& c, std::ostream* os) { *os << c.name << ": " << c.text; }

class RefusesFaultRule : public testing::TestWithParam<WrongCase> {};

// Both halves matter: no rule comes back, and the reason is filled in for the caller to show.
TEST_P(RefusesFaultRule, WithAReason) {
  std::string error;
  EXPECT_FALSE(sim::ReadFaultRule(GetParam().text, error));
  EXPECT_FALSE(error.empty());
}

// Several values sit one past a round limit: 60001 ms is a minute plus one, and 268435457 is 2^28
// + 1 bytes. Zero is refused for `huge`, `flood` and `times`, though `trickle=0` is accepted
// above. `late,on=command` fails because there is no reply to delay, while `vanish,on=command` is
// a valid rule.
INSTANTIATE_TEST_SUITE_P(
    Faults, RefusesFaultRule,
    testing::Values(
        WrongCase{"Empty", ""}, WrongCase{"UnknownFault", "garble"},
        WrongCase{"ValueWhereNoneIsTaken", "silent=3"}, WrongCase{"NoCrWithValue", "no-cr=1"},
        WrongCase{"LateNotNumber", "late=soon"}, WrongCase{"LateBeyondAMinute", "late=60001"},
        WrongCase{"LateNegative", "late=-1"}, WrongCase{"LateEmpty", "late="},
        WrongCase{"HugeNoDigits", "huge=0"}, WrongCase{"HugeTooMany", "huge=1000001"},
        WrongCase{"HugeSignOnly", "huge=-"}, WrongCase{"FloodNone", "flood=0"},
        WrongCase{"FloodTooMuch", "flood=268435457"},
        WrongCase{"UnknownKind", "silent,on=status+axes"}, WrongCase{"EmptyKind", "silent,on="},
        WrongCase{"CommandsHaveNoReply", "late,on=command"},
        WrongCase{"AfterNotCount", "silent,after=x"}, WrongCase{"TimesZero", "silent,times=0"},
        WrongCase{"UnknownSetting", "silent,when=3"}, WrongCase{"TrailingComma", "silent,"}),
    test_support::CaseName());

// An unrelated option with its own value stands between the two faults, so the rules must be
// collected across it and not only from adjacent arguments.
TEST(FaultOptions, AreKeptInTheirOrderBesideTheOtherOptions) {
  sim::Options options;
  std::string error;
  ASSERT_EQ(sim::ParseOptions(
                sim::Simulator::kLinux,
                {"--fault", "late,on=status", "--reply-delay", "0", "--fault", "vanish=10,after=4"},
                options, error),
            sim::OptionsResult::kRun)
      << error;
  // Stops the test here on a wrong count, since the indexing below would otherwise run past the
  // end of the vector.
  ASSERT_EQ(options.faults.size(), 2u);
  EXPECT_EQ(options.faults[0].fault, Fault::kLate);
  EXPECT_EQ(options.faults[1].fault, Fault::kVanish);
  EXPECT_EQ(options.faults[1].after, 4u);
}

TEST(FaultOptions, AWrongOneNamesItselfAndWhy) {
  sim::Options options;
  std::string error;
  EXPECT_EQ(sim::ParseOptions(sim::Simulator::kLinux, {"--fault", "late=x"}, options, error),
            sim::OptionsResult::kWrong);
  EXPECT_NE(error.find("--fault late=x"), std::string::npos) << error;
  // With `--fault` as the last argument there is no value to read, which must be a wrong option
  // and not a read beyond the list.
  EXPECT_EQ(sim::ParseOptions(sim::Simulator::kLinux, {"--fault"}, options, error),
            sim::OptionsResult::kWrong);
}

struct KindsCase {
  const char* name;
  const char* line;
  // One entry per query, in the order of the line, with repeats kept; empty when the line asks
  // nothing.
  std::vector<sim::LineKind> replies;
  // The same kinds joined as bits, so repeats merge; a line without queries has the command bit
  // instead.
  unsigned line_kinds;
};

class KindsOfLine : public testing::TestWithParam<KindsCase> {};

TEST_P(KindsOfLine, AreThoseOfItsQueries) {
  const sim::LineKinds kinds = sim::KindsOf(GetParam().line);
  EXPECT_EQ(kinds.replies, GetParam().replies);
  EXPECT_EQ(kinds.line, GetParam().line_kinds);
}

// `Axis1:SB3?:Position?:SB2?` shows the difference between the two results: three reply entries,
// status, position, status, but a mask of only two bits. A question mark alone does not make a
// query: `HELLO?` counts as a command with no replies, as does `Position -500`, which sets a
// value.
INSTANTIATE_TEST_SUITE_P(
    Lines, KindsOfLine,
    testing::Values(
        KindsCase{"Identity", "*IDN?", {sim::kIdentityLine}, sim::kIdentityLine},
        KindsCase{"Motion", "MotionAll?", {sim::kMotionLine}, sim::kMotionLine},
        KindsCase{"Stop", "Stop 0", {}, sim::kCommandLine},
        KindsCase{"Status", "Axis2:SB1?", {sim::kStatusLine}, sim::kStatusLine},
        KindsCase{"Position", "Axis6:Position?", {sim::kPositionLine}, sim::kPositionLine},
        KindsCase{"SeveralQueries",
                  "Axis1:SB3?:Position?:SB2?",
                  {sim::kStatusLine, sim::kPositionLine, sim::kStatusLine},
                  sim::kStatusLine | sim::kPositionLine},
        KindsCase{"Step",
                  "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 100:Go CW",
                  {},
                  sim::kCommandLine},
        KindsCase{"Preset", "Axis1:Position -500", {}, sim::kCommandLine},
        KindsCase{"Unreadable", "HELLO?", {}, sim::kCommandLine}),
    test_support::CaseName());

TEST(FloodBytes, AreEveryByteValueButTheCarriageReturnInTurn) {
  // Three full rounds of 255 bytes and 7 more, 772 in all, so the length asked for need not be a
  // multiple of the round.
  const std::string flood = sim::FloodBytes(3 * 255 + 7);
  ASSERT_EQ(flood.size(), 3u * 255 + 7);
  EXPECT_EQ(flood.find('\r'), std::string::npos);
  const std::set<char> values(flood.begin(), flood.begin() + 255);
  // 255 distinct values in the first 255 bytes, with the carriage return already ruled out, leave
  // no other byte value missing.
  EXPECT_EQ(values.size(), 255u);
  EXPECT_EQ(flood.substr(0, 255), flood.substr(255, 255));
  // Pins the place of the gap: offset 12 holds 0x0c and offset 13 already holds 0x0e, as 0x0d is
  // the carriage return.
  EXPECT_EQ(flood.substr(12, 2), std::string("\x0c\x0e"));
}

}  // namespace
