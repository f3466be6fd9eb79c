// The lines of the axis command language, character for character.
#include "axis_commands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "case_name.h"

namespace {

using axis_commands::DirectionWord;
using axis_commands::DriveTexts;
using axis_commands::JogCommand;
using axis_commands::kMotionQuery;
using axis_commands::kStopCommand;
using axis_commands::OriginCommand;
using axis_commands::OriginMethodCommand;
using axis_commands::PositionPresetCommand;
using axis_commands::PositionQuery;
using axis_commands::StatusQuery;
using axis_commands::StatusRegister;
using axis_commands::StepCommand;

// The start texts of the window's boxes.
const DriveTexts kStartTexts{"100", "10", "1000"};

// One command line as the code builds it, beside the text it must equal. The command functions run
// while the parameter list is evaluated, before any test body, so a crash in one of them is not
// pinned to a single case.
struct LineCase {
  // Letters and digits only, and distinct within the suite, as googletest demands of the names of
  // parameterised tests.
  const char* name;
  // A std::string on both sides makes the comparison one of contents; two char pointers would be
  // compared by address.
  std::string built;
  std::string expected;
};

class AxisLine : public testing::TestWithParam<LineCase> {};

// Length, blanks and letter case all count: a jog line ends in "GO CW" but a step line in "Go CW",
// and swapping the two spellings fails.
TEST_P(AxisLine, IsExactlyTheLine) { EXPECT_EQ(GetParam().built, GetParam().expected); }

// This value has no positive counterpart in 32 bits, so code that negates the number before
// printing its digits would overflow here.
constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();

// Axis numbers count from 1, and the last argument of a jog or step is the button index, 0 for CW
// and 1 for CCW. A jog has the fixed pulse count 99999999, while a step carries its own text: axis
// 2 with "100" and button 1 gives "Pulse 100:Go CCW". In the byte cases the hex escape ends at the
// colon or the closing quote; a hex digit placed straight after it would be read as part of the
// escape, so split the literal there.
INSTANTIATE_TEST_SUITE_P(
    Forms, AxisLine,
    testing::Values(
        // The examples with the start texts.
        LineCase{"JogAxis1RightButton", JogCommand(1, kStartTexts, 0),
                 "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 99999999:GO CW"},
        LineCase{"StepAxis2LeftButton", StepCommand(2, kStartTexts, "100", 1),
                 "Axis2:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 100:Go CCW"},
        LineCase{"OriginMethod12Axis3", OriginMethodCommand(3, 12), "Axis3:Memsw0 12"},
        LineCase{"OriginAxis3", OriginCommand(3, kStartTexts),
                 "Axis3:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:GO ORG"},
        LineCase{"StatusSB1Axis4", StatusQuery(4, StatusRegister::kSB1), "Axis4:SB1?"},
        LineCase{"PresetAxis6Minus500", PositionPresetCommand(6, -500), "Axis6:Position -500"},
        // The first and last axis, no blank and no leading zero in the address.
        LineCase{"JogAxis6LeftButton", JogCommand(6, kStartTexts, 1),
                 "Axis6:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 99999999:GO CCW"},
        LineCase{"StatusSB3Axis1", StatusQuery(1, StatusRegister::kSB3), "Axis1:SB3?"},
        LineCase{"StatusSB2Axis6", StatusQuery(6, StatusRegister::kSB2), "Axis6:SB2?"},
        LineCase{"PositionAxis1", PositionQuery(1), "Axis1:Position?"},
        LineCase{"PositionAxis6", PositionQuery(6), "Axis6:Position?"},
        LineCase{"OriginMethod1Axis1", OriginMethodCommand(1, 1), "Axis1:Memsw0 1"},
        // Box texts go out as typed: blanks, signs, zeros, exponents and bytes kept.
        LineCase{"LeadingBlankGivesTwoBlanks", JogCommand(1, {" 100", "10", "1000"}, 0),
                 "Axis1:Unit 0:Selsp 0:LSpeed0  100:Rate0 10:FSpeed0 1000:Pulse 99999999:GO CW"},
        LineCase{"TrailingBlankStandsBeforeTheColon",
                 StepCommand(1, {"100", "10", "1000 "}, "5 ", 0),
                 "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000 :Pulse 5 :Go CW"},
        LineCase{"TextsNotReformatted", OriginCommand(2, {"+007", "1e1", "0100"}),
                 "Axis2:Unit 0:Selsp 0:LSpeed0 +007:Rate0 1e1:FSpeed0 0100:GO ORG"},
        LineCase{"CodePageBytesUnchanged", StepCommand(5, {"1\xB5", "10", "1000"}, "\xFF", 1),
                 "Axis5:Unit 0:Selsp 0:LSpeed0 1\xB5:Rate0 10:FSpeed0 1000:Pulse \xFF:Go CCW"},
        LineCase{"PulseTextZero", StepCommand(3, kStartTexts, "0", 0),
                 "Axis3:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 0:Go CW"},
        // The position is written afresh in plain decimal.
        LineCase{"PresetZero", PositionPresetCommand(2, 0), "Axis2:Position 0"},
        LineCase{"PresetLowest", PositionPresetCommand(1, kLowest), "Axis1:Position -2147483648"},
        LineCase{"PresetHighest", PositionPresetCommand(1, kHighest), "Axis1:Position 2147483647"},
        LineCase{"PresetEightNines", PositionPresetCommand(4, 99999999), "Axis4:Position 99999999"},
        // The two lines without an address.
        LineCase{"Stop", kStopCommand, "Stop 0"},
        LineCase{"MotionQuery", kMotionQuery, "MotionAll?"}),
    test_support::CaseName());

struct DirectionCase {
  const char* name;
  // Not limited to the two real buttons: the cases also pass values outside 0 and 1.
  int buttonIndex;
  const char* word;
};

class Direction : public testing::TestWithParam<DirectionCase> {};

TEST_P(Direction, IsCwOnlyForTheRightHandButton) {
  // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
  EXPECT_STREQ(DirectionWord(GetParam().buttonIndex), GetParam().word);
}

// Indexes 2 and -1 pin down the rule that 0 alone gives CW. A test for 1, for a positive index or
// for an odd one would agree on the two real buttons but give the wrong word for at least one of
// these.
INSTANTIATE_TEST_SUITE_P(Buttons, Direction,
                         testing::Values(DirectionCase{"Right", 0, "CW"},
                                         DirectionCase{"Left", 1, "CCW"},
                                         DirectionCase{"AnyOther", 2, "CCW"},
                                         DirectionCase{"Negative", -1, "CCW"}),
                         test_support::CaseName());

}  // namespace
