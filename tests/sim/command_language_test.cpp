// Whole axis lines read into the commands of the language: every form the panel sends, with
// its fields as an operator may type them, and the lines the controller must refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "axis_command.h"
#include "case_name.h"
#include "command_line.h"

namespace {

using namespace sim;
using Commands = std::vector<AxisCommand>;
using test_support::PrintTo;

// The axis and the commands of `text`, or why it is refused.
struct Reading {
  // Stays 0, which is no valid axis number, when the text does not get as far as an axis line.
  int axis = 0;
  // Empty when the line is refused at either stage, so a refused line never shows a partial list.
  std::optional<Commands> commands;
  // Filled by whichever stage refuses: the parser, the check for an axis line, or the decoder.
  std::string why;
};

// Runs both stages a line goes through, first its shape and then the meaning of its clauses. A
// failure in the first returns early, because there is then no line to decode.
Reading Read(const std::string& text) {
  Reading reading;
  const ParsedLine parsed = ParseCommandLine(text);
  if (!parsed.line) {
    reading.why = parsed.refusal;
    return reading;
  }
  // A well-formed line may also be one without an axis, such as a stop or an identity query.
  // get_if gives null for those instead of throwing.
  const AxisLine* line = std::get_if<AxisLine>(&*parsed.line);
  if (line == nullptr) {
    reading.why = "(not an axis line)";
    return reading;
  }
  reading.axis = line->axis;
  // The axis is stored before decoding, so it is known even if a clause is refused. The decoder
  // writes its reason straight into the result.
  reading.commands = DecodeClauses(*line, reading.why);
  return reading;
}

// Commands are compared as a whole list, so their order and number count as well as their values.
struct FormCase {
  const char* name;
  std::string text;
  int axis;
  Commands commands;
};

class ReadsForm : public testing::TestWithParam<FormCase> {};

TEST_P(ReadsForm, IntoItsCommands) {
  const Reading reading = Read(GetParam().text);
  // Must be an ASSERT: the list is dereferenced below, which is undefined for an empty optional.
  ASSERT_TRUE(reading.commands.has_value()) << reading.why;
  EXPECT_EQ(reading.axis, GetParam().axis);
  EXPECT_EQ(*reading.commands, GetParam().commands);
}

// What the clauses "Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000" decode to, in that order.
// The texts in the tables that use it must keep these numbers.
const Commands kProfile = {SetUnit{}, SelectSpeedTable{}, SetInitialSpeed{100}, SetRate{10},
                           SetDrivingSpeed{1000}};

// Takes its first list by value and appends to that copy, so kProfile can be reused by several
// cases.
Commands Then(Commands commands, const Commands& more) {
  commands.insert(commands.end(), more.begin(), more.end());
  return commands;
}

// Both "GO" and "Go" start a move, and both give the same command. Typed numbers allow blanks, a
// plus sign and an exponent, so "+1e2" is 100 and "15e-1" is a driving speed of 1.5. The preset
// limits are the ends of a 32-bit count; the lowest is written as -2147483647 - 1 because
// 2147483648 does not fit an int before the minus is applied.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReadsForm,
    testing::Values(
        FormCase{"Jog",
                 "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 99999999:GO CW", 1,
                 Then(kProfile, {SetPulses{99999999}, StartMove{Move::kCw}})},
        FormCase{"Step", "Axis2:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 100:Go CCW",
                 2, Then(kProfile, {SetPulses{100}, StartMove{Move::kCcw}})},
        FormCase{"OriginMethod", "Axis3:Memsw0 12", 3, {SetOriginMethod{12}}},
        FormCase{"Origin", "Axis3:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:GO ORG", 3,
                 Then(kProfile, {StartMove{Move::kOrigin}})},
        FormCase{"StatusQuery", "Axis4:SB1?", 4, {QueryRegister{Register::kSb1}}},
        FormCase{"Preset", "Axis6:Position -500", 6, {PresetPosition{-500}}},
        FormCase{"AllQueries",
                 "Axis5:SB3?:SB1?:SB2?:Position?",
                 5,
                 {QueryRegister{Register::kSb3}, QueryRegister{Register::kSb1},
                  QueryRegister{Register::kSb2}, QueryRegister{Register::kPosition}}},
        FormCase{"SettingsAndQueriesMixed",
                 "Axis1:Position 7:Position?:Memsw0 1:SB2?",
                 1,
                 {PresetPosition{7}, QueryRegister{Register::kPosition}, SetOriginMethod{1},
                  QueryRegister{Register::kSb2}}},
        FormCase{"LowestAndHighestFields",
                 "Axis6:LSpeed0 1:Rate0 9999:FSpeed0 999999:Pulse 0:Go CW",
                 6,
                 {SetInitialSpeed{1}, SetRate{9999}, SetDrivingSpeed{999999}, SetPulses{0},
                  StartMove{Move::kCw}}},
        FormCase{"BlanksAroundTypedNumbers",
                 "Axis1:LSpeed0  100:Rate0 10 :Pulse  5 ",
                 1,
                 {SetInitialSpeed{100}, SetRate{10}, SetPulses{5}}},
        FormCase{"TypedNumbersWithSignAndExponent",
                 "Axis1:LSpeed0 +1e2:FSpeed0 15e-1:Pulse 1E3",
                 1,
                 {SetInitialSpeed{100}, SetDrivingSpeed{1.5}, SetPulses{1000}}},
        FormCase{"PresetLimits",
                 "Axis2:Position -2147483648:Position 2147483647",
                 2,
                 {PresetPosition{-2147483647 - 1}, PresetPosition{2147483647}}},
        FormCase{"EveryOriginMethod",
                 "Axis1:Memsw0 1:Memsw0 9",
                 1,
                 {SetOriginMethod{1}, SetOriginMethod{9}}}),
    test_support::CaseName());

// Holds no expected wording, so the text of a refusal can change without touching the table.
struct RefusedCase {
  const char* name;
  std::string text;
};

class RefusesLine : public testing::TestWithParam<RefusedCase> {};

// Read gives its reason from either stage, so this test does not tell whether the shape or a
// clause was at fault.
TEST_P(RefusesLine, WithAReason) {
  const Reading reading = Read(GetParam().text);
  EXPECT_FALSE(reading.commands.has_value());
  EXPECT_NE(reading.why, "");
}

// Many cases sit one step outside an accepted value: 10000 for LSpeed0, 1000000 for FSpeed0,
// 100000000 for Pulse, 13 for Memsw0. Position and Memsw0 are stricter than typed numbers, so a
// second blank is refused there though Pulse takes it. "15e-1" fails for Pulse because 1.5 is no
// whole number, and "+-0" fails by its form alone, since 0 would be in range. One bad clause at
// the end refuses the good ones before it.
INSTANTIATE_TEST_SUITE_P(
    Lines, RefusesLine,
    testing::Values(RefusedCase{"AxisZero", "Axis0:SB1?"}, RefusedCase{"AxisSeven", "Axis7:SB1?"},
                    RefusedCase{"NoColon", "Axis1SB1?"}, RefusedCase{"NoClause", "Axis1:"},
                    RefusedCase{"PositionWithoutValue", "Axis1:Position"},
                    RefusedCase{"PositionWithFraction", "Axis1:Position 1.5"},
                    RefusedCase{"PositionWithPlus", "Axis1:Position +5"},
                    RefusedCase{"PositionWithBlank", "Axis1:Position  5"},
                    RefusedCase{"PositionWithExponent", "Axis1:Position 1e3"},
                    RefusedCase{"PositionBeyond32Bits", "Axis1:Position 2147483648"},
                    RefusedCase{"UnknownQuery", "Axis1:SB4?"},
                    RefusedCase{"UnknownKeyword", "Axis1:Speed 5"},
                    RefusedCase{"KeywordInOtherCase", "Axis1:position?"},
                    RefusedCase{"StartInLowerCase", "Axis1:go CW"},
                    RefusedCase{"DirectionInLowerCase", "Axis1:GO cw"},
                    RefusedCase{"DirectionUnknown", "Axis1:GO UP"},
                    RefusedCase{"StartWithoutValue", "Axis1:GO"},
                    RefusedCase{"OtherUnit", "Axis1:Unit 1"},
                    RefusedCase{"OtherSpeedTable", "Axis1:Selsp 1"},
                    RefusedCase{"InitialSpeedZero", "Axis1:LSpeed0 0"},
                    RefusedCase{"InitialSpeedTooHigh", "Axis1:LSpeed0 10000"},
                    RefusedCase{"RateZero", "Axis1:Rate0 0"},
                    RefusedCase{"DrivingSpeedTooHigh", "Axis1:FSpeed0 1000000"},
                    RefusedCase{"DrivingSpeedNotANumber", "Axis1:FSpeed0 fast"},
                    RefusedCase{"DrivingSpeedInfinite", "Axis1:FSpeed0 inf"},
                    RefusedCase{"DrivingSpeedHex", "Axis1:FSpeed0 0x10"},
                    RefusedCase{"DrivingSpeedHugeExponent", "Axis1:FSpeed0 1e999999"},
                    RefusedCase{"PulseTooMany", "Axis1:Pulse 100000000"},
                    RefusedCase{"PulseNegative", "Axis1:Pulse -1"},
                    RefusedCase{"PulseFraction", "Axis1:Pulse 15e-1"},
                    RefusedCase{"PulseWithBlankInside", "Axis1:Pulse 1 0"},
                    RefusedCase{"PulseWithSecondSign", "Axis1:Pulse +-1"},
                    RefusedCase{"PulseZeroWithSecondSign", "Axis1:Pulse +-0"},
                    RefusedCase{"PulseWithTab", "Axis1:Pulse\t5"},
                    RefusedCase{"OriginMethodZero", "Axis1:Memsw0 0"},
                    RefusedCase{"OriginMethodThirteen", "Axis1:Memsw0 13"},
                    RefusedCase{"OriginMethodWithLeadingBlank", "Axis1:Memsw0  1"},
                    RefusedCase{"GoodClausesThenABadOne", "Axis1:Position 5:SB1?:Pulse x"},
                    RefusedCase{"Garbage", "Axis1:\x80\xff"}),
    test_support::CaseName());

// Numbers beyond a double's range either way. One too small reads as 0, as the panel's check
// of a field saw it (a typed 1e-400 passes as 0 pulses); one too large lies beyond every
// range. The preset count is plain decimal, as the panel writes it afresh, so no exponent
// ever reaches it.
struct BeyondDoubleCase {
  const char* name;
  std::string text;
  // Tells a list apart from a refusal, so accepted and refused numbers can share one table.
  std::optional<Commands> commands;  // nothing: refused
};

class ReadsNumberBeyondADouble : public testing::TestWithParam<BeyondDoubleCase> {};

// Checks that a reason is given exactly when the line is refused; an accepted number must not
// leave one behind.
TEST_P(ReadsNumberBeyondADouble, AsThePanelSawIt) {
  const Reading reading = Read(GetParam().text);
  // Compares the optionals themselves, so a refusal where commands were expected fails here
  // without a dereference.
  EXPECT_EQ(reading.commands, GetParam().commands) << reading.why;
  EXPECT_EQ(reading.why.empty(), GetParam().commands.has_value()) << reading.why;
}

// This is 1e-401 written without an exponent, far below the smallest double of about 4.9e-324. It
// reaches the same underflow through its digits.
const std::string kTooSmall = "0." + std::string(400, '0') + "1";
// This is 1e400 in plain digits, above the largest double of about 1.8e308.
const std::string kTooLarge = "1" + std::string(400, '0');

// The line runs between underflow and a tiny but real value: 1e-400 reads as 0 and is a whole
// number of pulses, while 4.9e-324 is a double above 0 and so a fraction, which is refused. The
// same 0 is refused for LSpeed0 and Rate0, whose lowest value is 1. Some exponents have twenty
// digits and fit no 64-bit integer, so they too must end as too small or too large and not wrap
// round.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ReadsNumberBeyondADouble,
    testing::Values(
        BeyondDoubleCase{"PulseTooSmall", "Axis1:Pulse 1e-400", Commands{SetPulses{0}}},
        BeyondDoubleCase{"PulseTooSmallNegative", "Axis1:Pulse -1e-400", Commands{SetPulses{0}}},
        BeyondDoubleCase{"PulseTooSmallWithPlusAndBlanks", "Axis1:Pulse  +1E-400 ",
                         Commands{SetPulses{0}}},
        BeyondDoubleCase{"PulseTooSmallByItsZeros", "Axis1:Pulse " + kTooSmall,
                         Commands{SetPulses{0}}},
        BeyondDoubleCase{"PulseTooSmallByAHugeExponent", "Axis1:Pulse 5e-99999999999999999999",
                         Commands{SetPulses{0}}},
        BeyondDoubleCase{
            "StepWithTooSmallPulse",
            "Axis2:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 1e-400:Go CW",
            Then(kProfile, {SetPulses{0}, StartMove{Move::kCw}})},
        BeyondDoubleCase{"PulseSmallestDoubleIsNoWholeNumber", "Axis1:Pulse 4.9e-324",
                         std::nullopt},
        BeyondDoubleCase{"InitialSpeedTooSmallIsBelowOne", "Axis1:LSpeed0 1e-400", std::nullopt},
        BeyondDoubleCase{"RateTooSmallIsBelowOne", "Axis1:Rate0 -1e-400", std::nullopt},
        BeyondDoubleCase{"PresetTooSmallIsNoPlainDecimal", "Axis1:Position 1e-400", std::nullopt},
        BeyondDoubleCase{"PulseTooLarge", "Axis1:Pulse 1e400", std::nullopt},
        BeyondDoubleCase{"PulseTooLargeByItsDigits", "Axis1:Pulse " + kTooLarge, std::nullopt},
        BeyondDoubleCase{"PulseTooLargeNegative", "Axis1:Pulse -1e400", std::nullopt},
        BeyondDoubleCase{"PulseTooLargeFromFewDigits", "Axis1:Pulse 0.001e99999999999999999999",
                         std::nullopt},
        BeyondDoubleCase{"DrivingSpeedTooLarge", "Axis1:FSpeed0 1.5e309", std::nullopt},
        BeyondDoubleCase{"PresetTooLarge", "Axis1:Position 99999999999999999999", std::nullopt}),
    test_support::CaseName());

struct NumberCase {
  const char* name;
  const char* text;
  // Empty means the text is no number. It is kept apart from 0, which is a valid reading of a
  // number too small for a double.
  std::optional<double> value;
};

class ReadsTypedNumber : public testing::TestWithParam<NumberCase> {};

// Tests the number reader by itself, before any range of a field applies.
TEST_P(ReadsTypedNumber, AsAnOperatorTypesIt) {
  const std::optional<double> read = ReadTypedNumber(GetParam().text);
  EXPECT_EQ(read, GetParam().value);
  // Equality does not tell -0.0 from 0.0, so the sign is compared separately. The guard keeps the
  // refused cases from dereferencing an empty optional; a mismatch in presence has already failed
  // above.
  if (read && GetParam().value) {
    EXPECT_EQ(std::signbit(*read), std::signbit(*GetParam().value));
  }
}

// Size is judged by the value and not by the look of the text. "-000.00025e-397" is -2.5e-401 and
// becomes -0.0, keeping its sign, while "000.5e310" is 5e309 and is refused. "5e-324" is still a
// double and must not be flattened to 0. Words that a library conversion may accept, such as
// "nan", are no typed numbers.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadsTypedNumber,
    testing::Values(
        NumberCase{"Digits", "64", 64}, NumberCase{"Negative", "-12", -12},
        NumberCase{"Plus", "+7", 7}, NumberCase{"Blanks", "  8  ", 8},
        NumberCase{"Point", "2.5", 2.5}, NumberCase{"LeadingPoint", ".5", 0.5},
        NumberCase{"TrailingPoint", "3.", 3}, NumberCase{"Exponent", "1e3", 1000},
        NumberCase{"NegativeExponent", "25E-1", 2.5}, NumberCase{"Empty", "", std::nullopt},
        NumberCase{"BlanksOnly", "   ", std::nullopt}, NumberCase{"PointOnly", ".", std::nullopt},
        NumberCase{"TwoPoints", "1.2.3", std::nullopt},
        NumberCase{"ExponentWithoutDigits", "1e", std::nullopt},
        NumberCase{"ExponentD", "1d3", std::nullopt}, NumberCase{"Letters", "12ab", std::nullopt},
        NumberCase{"Comma", "1,5", std::nullopt}, NumberCase{"Nan", "nan", std::nullopt},
        NumberCase{"PlusMinus", "+-5", std::nullopt}, NumberCase{"MinusPlus", "-+5", std::nullopt},
        NumberCase{"PlusPlus", "++5", std::nullopt}, NumberCase{"PlusOnly", "+", std::nullopt},
        NumberCase{"TooSmall", "1e-400", 0.0}, NumberCase{"TooSmallNegative", "-1e-400", -0.0},
        NumberCase{"TooSmallWithPlus", "+1e-400", 0.0},
        NumberCase{"TooSmallWithPointAndZeros", "-000.00025e-397", -0.0},
        NumberCase{"Subnormal", "5e-324", 5e-324}, NumberCase{"TooLarge", "1e400", std::nullopt},
        NumberCase{"TooLargeNegative", "-1e400", std::nullopt},
        NumberCase{"TooLargeByItsDigitsAfterZeros", "000.5e310", std::nullopt}),
    test_support::CaseName());

}  // namespace
