// Motion in the window against a scripted controller on real sockets: the style click, the
// jog, the step and origin moves with the wait for their end, the checks of the drive
// fields, STOP and Close; the exact lines the controller received, in order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QTest>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "drawing_palette.h"
#include "grb_usb.h"
#include "motion_rig.h"
#include "qt_printers.h"
#include "system_colours.h"

namespace {

using test_support::PrintTo;

using forms::ColourOf;
using forms::SystemColour;
using forms_test::DrawingPaletteOf;
using forms_test::Join;
using forms_test::MotionRig;
using forms_test::ProgramBox;
using forms_test::RefreshLines;
using forms_test::SeenBox;
using test_support::ForLine;
using test_support::ForPrefix;
using test_support::Never;
using test_support::Reply;
using test_support::ReplyLine;
using test_support::Responder;
using test_support::ThenUnplug;
using test_support::Whole;

constexpr const char* kJogCW =
    "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 99999999:GO CW";
constexpr const char* kStepCW =
    "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 100:Go CW";
constexpr const char* kStepCCW =
    "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 100:Go CCW";
constexpr const char* kOrigin = "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:GO ORG";

const std::vector<bool> kAllEnabled(7, true);
const std::vector<bool> kAllLocked(7, false);

// The lines of a move with the refreshes of timer ticks between two motion queries taken
// out: a tick may come at any pass of the wait, but only between two exchanges.
std::vector<std::string> WithoutTicks(const std::vector<std::string>& lines, int axis = 1) {
  const std::vector<std::string> refresh = RefreshLines(axis);
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < lines.size();) {
    const bool isRefresh =
        i + refresh.size() < lines.size() &&
        std::equal(refresh.begin(), refresh.end(), lines.begin() + static_cast<std::ptrdiff_t>(i));
    if (isRefresh && !kept.empty() && kept.back() == "MotionAll?" &&
        lines[i + refresh.size()] == "MotionAll?") {
      i += refresh.size();
      continue;
    }
    kept.push_back(lines[i++]);
  }
  return kept;
}

std::vector<std::string> Queries(std::size_t count) {
  return std::vector<std::string>(count, "MotionAll?");
}

// --- The style click --------------------------------------------------------------------

struct StyleCase {
  const char* name;
  int before;  // the style chosen first; -1 for the window as it opens
  int index;
  const char* caption0;
  const char* caption1;
  bool stepEnabled;
  SystemColour stepBack;
  bool originEnabled;
  SystemColour originBack;
};

const StyleCase kStyles[] = {
    {"ContinuousAsTheWindowOpens", -1, 0, "Move(+)>", "<(-)Move", false, SystemColour::kButtonFace,
     false, SystemColour::kButtonFace},
    {"ContinuousAfterOrigin", 2, 0, "Move(+)>", "<(-)Move", false, SystemColour::kButtonFace, false,
     SystemColour::kButtonFace},
    {"StepAfterOrigin", 2, 1, "Move(+)>", "<(-)Move", true, SystemColour::kWindowBackground, false,
     SystemColour::kButtonFace},
    {"StepAsTheWindowOpens", -1, 1, "Move(+)>", "<(-)Move", true, SystemColour::kWindowBackground,
     false, SystemColour::kButtonFace},
    {"OriginAfterStep", 1, 2, "Origin", "Origin", false, SystemColour::kButtonFace, true,
     SystemColour::kWindowBackground},
};

class MoveStyle : public MotionRig, public testing::WithParamInterface<StyleCase> {};

TEST_P(MoveStyle, SetsCaptionsStatesAndBackColoursAndSendsNothing) {
  const StyleCase& c = GetParam();
  Start();
  if (c.before >= 0) ChooseStyle(c.before);

  ChooseStyle(c.index);

  EXPECT_EQ(Move(0)->text(), QString::fromLatin1(c.caption0));
  EXPECT_EQ(Move(1)->text(), QString::fromLatin1(c.caption1));
  EXPECT_EQ(Box("txtStep")->isEnabled(), c.stepEnabled);
  EXPECT_EQ(DrawingPaletteOf(Box("txtStep")).color(QPalette::Base), ColourOf(c.stepBack));
  EXPECT_EQ(Origins()->isEnabled(), c.originEnabled);
  EXPECT_EQ(DrawingPaletteOf(Origins()).color(QPalette::Base), ColourOf(c.originBack));
  EXPECT_EQ(DrawingPaletteOf(Origins()).color(QPalette::Button), ColourOf(c.originBack));
  EXPECT_EQ(NewLines(), std::vector<std::string>{});
  EXPECT_FALSE(Timer()->isActive());
}

INSTANTIATE_TEST_SUITE_P(Styles, MoveStyle, testing::ValuesIn(kStyles), test_support::CaseName());

TEST_F(MotionRig, AStyleIndexOutsideTheThreeChangesNothing) {
  Start();
  ChooseStyle(1);
  auto snapshot = [this] {
    return std::tuple(Move(0)->text(), Move(1)->text(), Box("txtStep")->isEnabled(),
                      Box("txtStep")->palette().color(QPalette::Base), Origins()->isEnabled(),
                      Origins()->palette().color(QPalette::Base));
  };
  const auto before = snapshot();
  for (int index : {3, -1, 100}) {
    probe_.optMoveStyle_Click(index);
    EXPECT_EQ(snapshot(), before) << "index " << index;
  }
  EXPECT_EQ(NewLines(), std::vector<std::string>{});
}

// --- The jog ----------------------------------------------------------------------------

struct JogCase {
  const char* name;
  int index;
  Qt::MouseButton button;
  const char* jog;
};

const JogCase kJogs[] = {
    {"RightHandButtonLeftMouse", 0, Qt::LeftButton, kJogCW},
    {"LeftHandButtonLeftMouse", 1, Qt::LeftButton,
     "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 99999999:GO CCW"},
    {"RightMouse", 0, Qt::RightButton, kJogCW},
    {"MiddleMouse", 0, Qt::MiddleButton, kJogCW},
    {"LeftHandButtonRightMouse", 1, Qt::RightButton,
     "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 99999999:GO CCW"},
};

class Jog : public MotionRig, public testing::WithParamInterface<JogCase> {};

TEST_P(Jog, RunsWhileTheButtonIsHeldAndStopsOnRelease) {
  const JogCase& c = GetParam();
  Start();
  ChooseStyle(0);
  probe_.bStopRequest() = true;
  const std::vector<bool> enabled = LockableEnabled();

  Press(Move(c.index), c.button);
  EXPECT_EQ(NewLines(), std::vector<std::string>{c.jog});
  EXPECT_TRUE(Timer()->isActive());
  EXPECT_EQ(Timer()->interval(), 50);
  EXPECT_FALSE(probe_.bStopRequest());
  EXPECT_FALSE(probe_.bBusy()) << "a jog is no move to wait for";
  EXPECT_EQ(LockableEnabled(), enabled) << "a jog locks nothing";

  Release(Move(c.index), c.button);
  EXPECT_EQ(NewLines(), Join({"Stop 0"}, RefreshLines()));
  EXPECT_FALSE(Timer()->isActive());
  EXPECT_TRUE(probe_.bStopRequest());
  EXPECT_FALSE(probe_.bBusy());
  EXPECT_TRUE(answerer_.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, Jog, testing::ValuesIn(kJogs), test_support::CaseName());

TEST_F(MotionRig, ARefusedPressStartsNoJogAndAReleaseStillStops) {
  Start();
  ChooseStyle(0);
  Box("txtLSpeed")->setText(QStringLiteral("0"));
  const std::vector<bool> enabled = LockableEnabled();

  Press(Move(0));
  EXPECT_EQ(answerer_.Boxes(),
            std::vector<SeenBox>{ProgramBox("Input of the initial speed is wrong.")});
  EXPECT_EQ(NewLines(), std::vector<std::string>{});
  EXPECT_FALSE(Timer()->isActive());
  EXPECT_EQ(LockableEnabled(), enabled);

  // The box has taken the release of that press (the platform forgets the pressed button
  // when a modal window opens); a release that reaches the button stops all the same.
  QTest::mouseRelease(Move(0), Qt::LeftButton);
  EXPECT_EQ(NewLines(), Join({"Stop 0"}, RefreshLines()));
  EXPECT_FALSE(Timer()->isActive());
}

TEST_F(MotionRig, APressInTheStepOrOriginStyleOnlyClearsTheStopRequest) {
  Start({ForLine("MotionAll?", {ReplyLine("0")})});
  for (int style : {1, 2}) {
    ChooseStyle(style);
    probe_.bStopRequest() = true;
    Press(Move(0));
    EXPECT_FALSE(probe_.bStopRequest());
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_EQ(NewLines(), std::vector<std::string>{}) << "style " << style;
    // The release starts the move, which the controller ends at once.
    Release(Move(0));
    NewLines();
  }
}

// --- The checks of the drive fields -----------------------------------------------------

struct FieldCase {
  const char* name;
  int style;                       // 0: a press; 1, 2: a press and a release
  std::vector<const char*> texts;  // initial speed, rate, driving speed, movement amount
  const char* message;             // nullptr: all pass
  const char* refused;             // the field that fails
  std::vector<std::string> sent;   // when all pass: the lines of the press or release
};

std::vector<std::string> StepThenWait(const std::string& step) {
  return Join({step, "MotionAll?"}, RefreshLines());
}

constexpr const char* kInitial = "Input of the initial speed is wrong.";
constexpr const char* kRate = "Input of the acceleration rate is wrong.";
constexpr const char* kDriving = "Input of the driving speed is wrong.";
constexpr const char* kAmount = "Input of the movement amount is wrong.";

const FieldCase kFields[] = {
    {"InitialSpeedZero", 0, {"0", "10", "1000", "100"}, kInitial, "txtLSpeed", {}},
    {"InitialSpeedTenThousand", 0, {"10000", "10", "1000", "100"}, kInitial, "txtLSpeed", {}},
    {"InitialSpeedEmpty", 0, {"", "10", "1000", "100"}, kInitial, "txtLSpeed", {}},
    {"InitialSpeedDecimalPoint", 0, {"100.0", "10", "1000", "100"}, kInitial, "txtLSpeed", {}},
    {"RateZero", 0, {"100", "0", "1000", "100"}, kRate, "txtRate", {}},
    {"RateAndSpeedOutOnlyRateReported", 0, {"100", "0", "1000000", "100"}, kRate, "txtRate", {}},
    {"DrivingSpeedMillion", 0, {"100", "10", "1000000", "100"}, kDriving, "txtSpeed", {}},
    {"UpperEdgesPass",
     0,
     {"9999", "9999", "999999", "100"},
     nullptr,
     nullptr,
     {"Axis1:Unit 0:Selsp 0:LSpeed0 9999:Rate0 9999:FSpeed0 999999:Pulse 99999999:GO CW"}},
    {"PressLeavesTheAmountUnchecked", 0, {"100", "10", "1000", "abc"}, nullptr, nullptr, {kJogCW}},
    {"BlanksAroundGoOutAsTyped",
     0,
     {" 100", "10 ", "1000", "100"},
     nullptr,
     nullptr,
     {"Axis1:Unit 0:Selsp 0:LSpeed0  100:Rate0 10 :FSpeed0 1000:Pulse 99999999:GO CW"}},
    {"StepAmountTooLarge", 1, {"100", "10", "1000", "100000000"}, kAmount, "txtStep", {}},
    {"StepAmountEmpty", 1, {"100", "10", "1000", ""}, kAmount, "txtStep", {}},
    {"StepAmountDecimalPoint", 1, {"100", "10", "1000", "1.5"}, kAmount, "txtStep", {}},
    {"StepAmountNegative", 1, {"100", "10", "1000", "-1"}, kAmount, "txtStep", {}},
    {"StepSpeedBeforeAmount", 1, {"100", "10", "0", "abc"}, kDriving, "txtSpeed", {}},
    {"StepInitialSpeedChecked", 1, {"10000", "10", "1000", "100"}, kInitial, "txtLSpeed", {}},
    {"StepAmountZeroPasses",
     1,
     {"100", "10", "1000", "0"},
     nullptr,
     nullptr,
     StepThenWait("Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 0:Go CW")},
    {"StepAmountHighestPasses",
     1,
     {"100", "10", "1000", "99999999"},
     nullptr,
     nullptr,
     StepThenWait("Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 99999999:Go CW")},
    // The origin move does not use the amount, and its box is disabled: the refusal and
    // the message stand, the focus stays where it was.
    {"OriginRefusesABadAmount", 2, {"100", "10", "1000", "100000000"}, kAmount, "txtStep", {}},
    {"OriginRefusesABadRate", 2, {"100", "10000", "1000", "100"}, kRate, "txtRate", {}},
};

class DriveFields : public MotionRig, public testing::WithParamInterface<FieldCase> {};

TEST_P(DriveFields, CheckedInOrderTheFirstRefusalShownAndNothingSent) {
  const FieldCase& c = GetParam();
  Start({ForLine("MotionAll?", {ReplyLine("0")})});
  ChooseStyle(c.style);
  const char* names[] = {"txtLSpeed", "txtRate", "txtSpeed", "txtStep"};
  for (std::size_t i = 0; i < 4; ++i) Box(names[i])->setText(QString::fromLatin1(c.texts[i]));
  const std::vector<bool> enabledBefore = LockableEnabled();

  Press(Move(0));
  if (c.style != 0) Release(Move(0));

  if (c.message == nullptr) {
    EXPECT_EQ(NewLines(), c.sent);
    EXPECT_TRUE(answerer_.Boxes().empty());
  } else {
    EXPECT_EQ(answerer_.Boxes(), std::vector<SeenBox>{ProgramBox(c.message)});
    EXPECT_EQ(NewLines(), std::vector<std::string>{});
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_FALSE(probe_.bBusy());
    EXPECT_EQ(LockableEnabled(), enabledBefore);
    QLineEdit* refused = Box(c.refused);
    if (refused->isEnabled()) {
      EXPECT_EQ(window_.focusWidget(), refused);
      EXPECT_EQ(refused->selectionStart(), refused->text().isEmpty() ? -1 : 0);
      EXPECT_EQ(refused->selectedText(), refused->text());
    } else {
      EXPECT_NE(window_.focusWidget(), refused);
    }
  }
  if (c.style == 0) {
    Release(Move(0));
    NewLines();
  }
}

INSTANTIATE_TEST_SUITE_P(Fields, DriveFields, testing::ValuesIn(kFields), test_support::CaseName());

// --- Step and origin moves --------------------------------------------------------------

struct StepCase {
  const char* name;
  int index;
  const char* step;
};

const StepCase kSteps[] = {{"RightHandButtonCW", 0, kStepCW}, {"LeftHandButtonCCW", 1, kStepCCW}};

class StepMove : public MotionRig, public testing::WithParamInterface<StepCase> {};

TEST_P(StepMove, SendsTheStepLocksWaitsForThreeRepliesAndUnlocks) {
  const StepCase& c = GetParam();
  Start({ForLine("MotionAll?", {ReplyLine("1"), ReplyLine("1"), ReplyLine("0")})});
  ChooseStyle(1);
  bool busy = false, timerOn = false, closeEnabled = true;
  int interval = 0;
  std::vector<bool> locked, free;
  QString typed;
  DuringWait(1, [&] {
    busy = probe_.bBusy();
    timerOn = Timer()->isActive();
    interval = Timer()->interval();
    closeEnabled = Find("btnClose")->isEnabled();
    locked = LockableEnabled();
    free = FreeEnabled();
    // The speed fields stay open to the operator during the move.
    QTest::keyClicks(Box("txtSpeed"), QStringLiteral("5"));
    typed = Box("txtSpeed")->text();
  });

  Click(Move(c.index));

  ASSERT_TRUE(ActionRan());
  EXPECT_TRUE(busy);
  EXPECT_TRUE(timerOn);
  EXPECT_EQ(interval, 100);
  EXPECT_FALSE(closeEnabled);
  EXPECT_EQ(locked, kAllLocked);
  EXPECT_EQ(free, std::vector<bool>(10, true));
  EXPECT_EQ(typed, "10005");

  EXPECT_EQ(WithoutTicks(NewLines()), Join(Join({c.step}, Queries(3)), RefreshLines()));
  EXPECT_FALSE(probe_.bBusy());
  EXPECT_FALSE(Timer()->isActive());
  EXPECT_TRUE(Find("btnClose")->isEnabled());
  EXPECT_EQ(LockableEnabled(), kAllEnabled);
  EXPECT_FALSE(Origins()->isEnabled()) << "the step style keeps the origin list disabled";
  EXPECT_TRUE(answerer_.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, StepMove, testing::ValuesIn(kSteps), test_support::CaseName());

class OriginMove : public MotionRig, public testing::WithParamInterface<int> {};

TEST_P(OriginMove, SendsMethodAndOriginBackToBackWithEitherButton) {
  Start({ForLine("MotionAll?", {ReplyLine("1"), ReplyLine("0")})});
  ChooseStyle(2);
  Origins()->setCurrentIndex(11);  // "ORG 12"
  std::vector<bool> locked;
  bool originListEnabled = true;
  DuringWait(1, [&] {
    locked = LockableEnabled();
    originListEnabled = Origins()->isEnabled();
  });

  Click(Move(GetParam()));

  ASSERT_TRUE(ActionRan());
  EXPECT_EQ(locked, kAllLocked);
  EXPECT_FALSE(originListEnabled) << "locked with the others in the origin style";
  EXPECT_EQ(WithoutTicks(NewLines()),
            Join(Join({"Axis1:Memsw0 12", kOrigin}, Queries(2)), RefreshLines()));
  // Unlocking enables the amount's box although the origin style is selected; it keeps the
  // colour the style gave it.
  EXPECT_TRUE(Style(2)->isChecked());
  EXPECT_TRUE(Box("txtStep")->isEnabled());
  EXPECT_EQ(DrawingPaletteOf(Box("txtStep")).color(QPalette::Base),
            ColourOf(SystemColour::kButtonFace));
  EXPECT_TRUE(Origins()->isEnabled());
  EXPECT_EQ(DrawingPaletteOf(Origins()).color(QPalette::Base),
            ColourOf(SystemColour::kWindowBackground));
}

INSTANTIATE_TEST_SUITE_P(Buttons, OriginMove, testing::Values(0, 1));

// The panel reads no reply to the method and origin lines. A controller that answered the
// method line would show a panel that read one: the unread answer, 0, is what the first
// motion query then reads, so that the wait ends after one query instead of going on.
TEST_F(MotionRig, NothingIsReadBetweenOrAfterTheTwoOriginLines) {
  Start({ForLine("Axis1:Memsw0 1", {ReplyLine("0")}),
         ForLine("MotionAll?", {ReplyLine("1"), ReplyLine("1"), ReplyLine("0")})});
  ChooseStyle(2);
  Click(Move(0));
  const std::vector<std::string> lines = NewLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
            (std::vector<std::string>{"Axis1:Memsw0 1", kOrigin, "MotionAll?"}));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "MotionAll?"), 1);
}

// --- The keyboard focus around a move --------------------------------------------------

class FocusAroundMove : public MotionRig, public testing::WithParamInterface<int> {};

// Locking the controls passes the focus on to no drive field and selects no text, and the
// unlock gives it back to the move button: the operator's next key changes no field.
TEST_P(FocusAroundMove, GoesBackToTheMoveButtonAndNoFieldIsSelected) {
  Start({ForLine("MotionAll?", {ReplyLine("1"), ReplyLine("0")})});
  ChooseStyle(GetParam());
  bool selectedDuringWait = true;
  QWidget* focusDuringWait = nullptr;
  DuringWait(1, [&] {
    focusDuringWait = QApplication::focusWidget();
    selectedDuringWait = false;
    for (const char* name : {"txtLSpeed", "txtRate", "txtSpeed", "txtStep"}) {
      selectedDuringWait = selectedDuringWait || Box(name)->hasSelectedText();
    }
  });

  Click(Move(0));

  ASSERT_TRUE(ActionRan());
  EXPECT_FALSE(selectedDuringWait);
  EXPECT_EQ(qobject_cast<QLineEdit*>(focusDuringWait), nullptr) << "a field took the focus";
  EXPECT_EQ(QApplication::focusWidget(), Move(0));
  QTest::keyClick(window_.windowHandle(), Qt::Key_5);
  EXPECT_EQ(Box("txtLSpeed")->text(), "100");
  EXPECT_EQ(Box("txtStep")->text(), "100");
}

INSTANTIATE_TEST_SUITE_P(Styles, FocusAroundMove, testing::Values(1, 2));

// A field that the operator chose during the wait keeps the focus after it.
TEST_F(MotionRig, AFieldChosenDuringTheWaitKeepsTheFocus) {
  Start({ForLine("MotionAll?", {ReplyLine("1"), ReplyLine("0")})});
  ChooseStyle(1);
  DuringWait(1, [this] { Click(Box("txtSpeed")); });

  Click(Move(1));

  ASSERT_TRUE(ActionRan());
  EXPECT_EQ(QApplication::focusWidget(), Box("txtSpeed"));
}

// --- The end of the session -------------------------------------------------------------

// Whatever runs, the end of the session stops it first and then closes the window and the
// connection (a held jog: WindowEndDuringJog); during the wait for a move the window closes
// once the wait has returned.
TEST_F(MotionRig, TheSessionsEndDuringAStepMoveStopsItAndClosesAfterTheWait) {
  Start({ForLine("MotionAll?", {ReplyLine("1")})});
  ChooseStyle(1);
  bool visibleInWait = false;
  int driverInWait = -1;
  DuringWait(2, [&] {
    window_.EndSession();
    visibleInWait = window_.isVisible();
    driverInWait = grb_usb::bDriverOpen;
  });

  Click(Move(0));

  ASSERT_TRUE(ActionRan());
  EXPECT_TRUE(visibleInWait) << "closed before the wait had returned";
  EXPECT_EQ(driverInWait, 1);
  EXPECT_FALSE(window_.isVisible());
  EXPECT_EQ(grb_usb::bDriverOpen, 0);
  const std::vector<std::string> lines = controller_->Lines();
  const auto stop = std::find(lines.begin(), lines.end(), "Stop 0");
  ASSERT_NE(stop, lines.end());
  EXPECT_EQ(std::count(stop, lines.end(), "MotionAll?"), 0);
}

// --- The end of the wait ----------------------------------------------------------------

struct EndCase {
  const char* name;
  std::vector<Reply> replies;  // to the motion query, in turn; the last repeats
  std::size_t queries;
  bool unplugged;
};

const EndCase kEnds[] = {
    {"OneOneZero", {ReplyLine("1"), ReplyLine("1"), ReplyLine("0")}, 3, false},
    {"ZeroAtOnce", {ReplyLine("0")}, 1, false},
    {"ZeroPointZero", {ReplyLine("0.0")}, 1, false},
    {"EmptyLine", {ReplyLine("")}, 1, false},
    {"NoLeadingNumber", {ReplyLine("busy")}, 1, false},
    {"NegativeGoesOn", {ReplyLine("-1"), ReplyLine("0")}, 2, false},
    {"FractionGoesOn", {ReplyLine("0.5"), ReplyLine("2"), ReplyLine("0")}, 3, false},
    {"NoReplyAtAll", {Never()}, 1, false},
    {"NoCarriageReturn", {Whole("1")}, 1, false},
    // The controller goes after its first answer: the next query cannot be sent.
    {"DeviceGoneAfterAReply", {ThenUnplug(ReplyLine("1"))}, 1, true},
};

class WaitEnd : public MotionRig, public testing::WithParamInterface<EndCase> {};

TEST_P(WaitEnd, EndsAsTheRepliesSayAndUnlocks) {
  const EndCase& c = GetParam();
  Start({ForLine("MotionAll?", c.replies)});
  ChooseStyle(1);

  Click(Move(0));

  const std::vector<std::string> lines = WithoutTicks(NewLines());
  if (c.unplugged) {
    EXPECT_EQ(lines, Join({kStepCW}, Queries(c.queries)));
    EXPECT_EQ(Box("txtStatus")->text(), "Transmission error has occurred.");
  } else {
    EXPECT_EQ(lines, Join(Join({kStepCW}, Queries(c.queries)), RefreshLines()));
  }
  EXPECT_FALSE(probe_.bBusy());
  EXPECT_FALSE(Timer()->isActive());
  EXPECT_TRUE(Find("btnClose")->isEnabled());
  EXPECT_EQ(LockableEnabled(), kAllEnabled);
  EXPECT_TRUE(answerer_.Boxes().empty()) << "the wait ends without a message";
}

INSTANTIATE_TEST_SUITE_P(Replies, WaitEnd, testing::ValuesIn(kEnds), test_support::CaseName());

// The ticks of the timer refresh the display between the exchanges of the wait, never
// inside one: every line between two motion queries belongs to a whole refresh.
TEST_F(MotionRig, TicksRefreshBetweenExchangesDuringTheWait) {
  using namespace std::chrono_literals;
  Start({ForLine("MotionAll?", {test_support::Late("1\r", 250ms), test_support::Late("1\r", 250ms),
                                ReplyLine("0")})});
  ChooseStyle(1);

  Click(Move(0));

  const std::vector<std::string> lines = NewLines();
  EXPECT_EQ(WithoutTicks(lines), Join(Join({kStepCW}, Queries(3)), RefreshLines()));
  EXPECT_GT(lines.size(), WithoutTicks(lines).size()) << "no tick refreshed during 500 ms";
}

// --- STOP and Close ---------------------------------------------------------------------

TEST_F(MotionRig, StopDuringAStepMoveEndsTheWaitAtOnce) {
  Start({ForLine("MotionAll?", {ReplyLine("1")})});
  ChooseStyle(1);
  DuringWait(2, [this] { Click(Find("btnStop")); });

  Click(Move(0));

  ASSERT_TRUE(ActionRan());
  const std::vector<std::string> lines = NewLines();
  const auto stop = std::find(lines.begin(), lines.end(), "Stop 0");
  ASSERT_NE(stop, lines.end());
  // After the stop command: STOP's refresh and the release's, and no motion query.
  EXPECT_EQ(std::vector<std::string>(stop, lines.end()),
            Join(Join({"Stop 0"}, RefreshLines()), RefreshLines()));
  const std::vector<std::string> before(lines.begin(), stop);
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before.front(), kStepCW);
  EXPECT_GE(std::count(before.begin(), before.end(), "MotionAll?"), 2);
  EXPECT_TRUE(Find("btnClose")->isEnabled());
  EXPECT_EQ(LockableEnabled(), kAllEnabled);
  EXPECT_FALSE(Timer()->isActive());
  EXPECT_FALSE(probe_.bBusy());
  EXPECT_TRUE(probe_.bStopRequest());
}

TEST_F(MotionRig, StopWhileIdleStopsAndRefreshesOnce) {
  Start();
  Click(Find("btnStop"));
  EXPECT_EQ(NewLines(), Join({"Stop 0"}, RefreshLines()));
  EXPECT_TRUE(probe_.bStopRequest());
  EXPECT_FALSE(Timer()->isActive());
}

TEST_F(MotionRig, TheWindowStaysDuringTheWaitAndTheCloseButtonIsDisabled) {
  Start({ForLine("MotionAll?", {ReplyLine("1")})});
  ChooseStyle(1);
  bool closeEnabled = true, visibleAfterCloseBox = false;
  DuringWait(1, [&] {
    closeEnabled = Find("btnClose")->isEnabled();
    window_.windowHandle()->close();  // as the close box asks it
    Click(Find("btnClose"));          // disabled: nothing happens
    visibleAfterCloseBox = window_.isVisible();
    Click(Find("btnStop"));
  });

  Click(Move(0));

  ASSERT_TRUE(ActionRan());
  EXPECT_FALSE(closeEnabled);
  EXPECT_TRUE(visibleAfterCloseBox);
  EXPECT_TRUE(window_.isVisible());
  EXPECT_EQ(grb_usb::bDriverOpen, 1);
  const std::vector<std::string> lines = NewLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Stop 0"), 1) << "from STOP alone";

  // Once the move is over, the close box closes the window.
  window_.windowHandle()->close();
  QCoreApplication::processEvents();
  EXPECT_FALSE(window_.isVisible());
  EXPECT_EQ(grb_usb::bDriverOpen, 0);
}

// The window going while nothing moves, by its Close button or as the session ends.
struct IdleEndCase {
  const char* name;
  std::function<void(MotionRig&)> end;
};

class IdleEnd : public MotionRig, public testing::WithParamInterface<IdleEndCase> {};

TEST_P(IdleEnd, StopsRefreshesAndThenClosesTheConnection) {
  Start();
  GetParam().end(*this);

  EXPECT_FALSE(window_.isVisible());
  EXPECT_EQ(grb_usb::bDriverOpen, 0);
  const std::vector<std::string> expected = Join({"*IDN?", "Stop 0"}, RefreshLines());
  ASSERT_TRUE(controller_->WaitForLines(expected.size()));
  EXPECT_EQ(controller_->Lines(), expected);
  EXPECT_TRUE(answerer_.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, IdleEnd,
    testing::Values(IdleEndCase{"CloseButton",
                                [](MotionRig& rig) { rig.Click(rig.Find("btnClose")); }},
                    IdleEndCase{"SessionEnd", [](MotionRig& rig) { rig.window_.EndSession(); }}),
    test_support::CaseName());

// --- What runs inside the wait ----------------------------------------------------------

TEST_F(MotionRig, TheAxisButtonsSwitchTheDisplayDuringTheMove) {
  std::vector<Reply> replies(6, ReplyLine("1"));
  replies.push_back(ReplyLine("0"));
  Start({ForLine("MotionAll?", replies)});
  ChooseStyle(1);
  DuringWait(2, [this] { Click(Find("optAxis(1)")); });

  Click(Move(0));

  ASSERT_TRUE(ActionRan());
  EXPECT_EQ(probe_.iAxis(), 2);
  const std::vector<std::string> lines = WithoutTicks(NewLines(), 1);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), kStepCW);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "MotionAll?"), 7) << "the move went on";
  // From the click on, every refresh is of the newly chosen axis, between two motion
  // queries while the move goes on, and last once it has ended.
  const auto switched = std::find(lines.begin(), lines.end(), "Axis2:SB3?");
  ASSERT_NE(switched, lines.end());
  EXPECT_EQ(std::count(switched, lines.end(), "Axis1:SB3?"), 0);
  EXPECT_NE(std::find(switched, lines.end(), "MotionAll?"), lines.end());
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()), RefreshLines(2));
}

// A click on a locked move button during the wait does nothing: no second move, and the
// stop request that STOP has just made stands.
TEST_F(MotionRig, LockedMoveButtonsTakeNoClicksDuringTheWait) {
  std::vector<Reply> replies(20, ReplyLine("1"));
  replies.push_back(ReplyLine("0"));
  Start({ForLine("MotionAll?", replies)});
  ChooseStyle(1);
  DuringWait(1, [this] {
    Click(Find("btnStop"));
    Click(Move(0));
    Click(Move(1));
  });

  Click(Move(0));

  ASSERT_TRUE(ActionRan());
  const std::vector<std::string> lines = NewLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kStepCW), 1);
  const auto stop = std::find(lines.begin(), lines.end(), "Stop 0");
  ASSERT_NE(stop, lines.end());
  EXPECT_EQ(std::count(stop, lines.end(), "MotionAll?"), 0);
}

}  // namespace
