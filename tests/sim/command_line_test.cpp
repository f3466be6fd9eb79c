// The shapes of command lines: which lines are read, and into what.
#include "command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "case_name.h"

namespace {

using sim::AxisLine;
using sim::Clause;
using sim::CommandLine;
using test_support::PrintTo;

// The expected line is a variant, so a case fixes both the kind of line and its content.
struct ShapeCase {
  const char* name;
  std::string text;
  CommandLine expected;
};

class ReadsShape : public testing::TestWithParam<ShapeCase> {};

// The ASSERT guards the dereference that follows. A line that was read must also carry no refusal,
// so callers may test either field.
TEST_P(ReadsShape, IntoAddressAndClauses) {
  const sim::ParsedLine parsed = sim::ParseCommandLine(GetParam().text);
  ASSERT_TRUE(parsed.line.has_value()) << parsed.refusal;
  EXPECT_EQ(*parsed.line, GetParam().expected);
  EXPECT_EQ(parsed.refusal, "");
}

AxisLine Axis(int number, std::vector<Clause> clauses) { return AxisLine{number, clauses}; }
// The question mark stays part of the keyword, and a missing value marks the clause as one without
// a blank.
Clause Query(const char* keyword) { return Clause{keyword, std::nullopt}; }
// Values stay text at this stage; turning "-500" into a number is left to the decoding of clauses.
Clause Set(const char* keyword, const char* value) { return Clause{keyword, value}; }

// The first blank after a keyword separates it from its value, and further blanks belong to the
// value. "LSpeed0  100 " therefore gives " 100 ", with one blank left on either side.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadsShape,
    testing::Values(
        ShapeCase{"Identity", "*IDN?", sim::IdentityQuery{}},
        ShapeCase{"Stop", "Stop 0", sim::StopAll{}},
        ShapeCase{"MotionQuery", "MotionAll?", sim::MotionQuery{}},
        ShapeCase{"StatusOfAxis4", "Axis4:SB1?", Axis(4, {Query("SB1?")})},
        ShapeCase{"FirstAxis", "Axis1:SB3?", Axis(1, {Query("SB3?")})},
        ShapeCase{"LastAxis", "Axis6:Position?", Axis(6, {Query("Position?")})},
        ShapeCase{"Preset", "Axis6:Position -500", Axis(6, {Set("Position", "-500")})},
        ShapeCase{"SeveralQueries", "Axis2:SB3?:SB1?:SB2?:Position?",
                  Axis(2, {Query("SB3?"), Query("SB1?"), Query("SB2?"), Query("Position?")})},
        ShapeCase{"ValueKeepsFurtherBlanks", "Axis1:LSpeed0  100 :Rate0 10",
                  Axis(1, {Set("LSpeed0", " 100 "), Set("Rate0", "10")})},
        ShapeCase{
            "StepCommand",
            "Axis2:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 100:Go CCW",
            Axis(2, {Set("Unit", "0"), Set("Selsp", "0"), Set("LSpeed0", "100"), Set("Rate0", "10"),
                     Set("FSpeed0", "1000"), Set("Pulse", "100"), Set("Go", "CCW")})}),
    test_support::CaseName());

struct RefusedCase {
  const char* name;
  std::string text;
};

// Covers lines that fail by shape, before any clause is decoded.
class RefusesShape : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusesShape, WithAReason) {
  const sim::ParsedLine parsed = sim::ParseCommandLine(GetParam().text);
  EXPECT_FALSE(parsed.line.has_value());
  EXPECT_NE(parsed.refusal, "");
}

// An axis number is a single digit from 1 to 6 directly followed by a colon, so "Axis10" and
// "Axis01" both fail. Empty clauses are refused between colons as well as at the end. The case
// with a NUL gives its length of 11, ten characters and the NUL, because a string built from the
// bare literal would end before it and be the valid line "Axis1:SB1?".
INSTANTIATE_TEST_SUITE_P(
    Lines, RefusesShape,
    testing::Values(
        RefusedCase{"Empty", ""}, RefusedCase{"Unknown", "HELLO?"},
        RefusedCase{"AxisZero", "Axis0:SB1?"}, RefusedCase{"AxisSeven", "Axis7:SB1?"},
        RefusedCase{"AxisTen", "Axis10:SB1?"}, RefusedCase{"LeadingZero", "Axis01:SB1?"},
        RefusedCase{"NoNumber", "Axis:SB1?"}, RefusedCase{"NoColon", "Axis1SB1?"},
        RefusedCase{"BlankBeforeColon", "Axis1 :SB1?"}, RefusedCase{"NoClause", "Axis1"},
        RefusedCase{"ColonOnly", "Axis1:"}, RefusedCase{"TrailingColon", "Axis1:SB1?:"},
        RefusedCase{"EmptyClauseBetween", "Axis1:SB1?::SB2?"},
        RefusedCase{"QueryWithValue", "Axis1:SB1? 5"},
        RefusedCase{"BlankWithoutValue", "Axis1:Position "},
        RefusedCase{"KeywordWithSign", "Axis1:Pos-ition 5"},
        RefusedCase{"QuestionMarkInside", "Axis1:S?B1"},
        RefusedCase{"LowerCaseAddress", "axis1:SB1?"}, RefusedCase{"IdentityWithBlank", "*IDN? "},
        RefusedCase{"StopWithOtherValue", "Stop 1"}, RefusedCase{"StopWithoutValue", "Stop"},
        RefusedCase{"MotionQueryLowerCase", "motionall?"},
        RefusedCase{"NulInKeyword", std::string("Axis1:SB1?\0", 11)},
        RefusedCase{"Garbage", "\x01\xff\x7f:::"}),
    test_support::CaseName());

}  // namespace
