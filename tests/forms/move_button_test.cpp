// The move buttons as the platform delivers their events: the release reaches the pressed
// button wherever the mouse comes up, the keyboard does nothing with them, and a jog ends
// when its button loses the mouse before the release (and then only once).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "case_name.h"
#include "grb_usb.h"
#include "motion_rig.h"
#include "qt_printers.h"

namespace {

using test_support::PrintTo;

using forms_test::Join;
using forms_test::MotionRig;
using forms_test::RefreshLines;
using test_support::ForLine;
using test_support::ReplyLine;

constexpr const char* kJogCW =
    "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 99999999:GO CW";

const std::vector<std::string> kNothing;

TEST_F(MotionRig, AReleaseAwayFromTheButtonStillStopsTheJog) {
  Start();
  ChooseStyle(0);
  Press(Move(0));
  ASSERT_EQ(NewLines(), std::vector<std::string>{kJogCW});

  // Over STOP: the release belongs to the pressed button, and STOP gets no click.
  ReleaseAt(Find("btnStop")->mapTo(&window_, Find("btnStop")->rect().center()));
  EXPECT_EQ(NewLines(), Join({"Stop 0"}, RefreshLines()));

  Press(Move(0));
  ASSERT_EQ(NewLines(), std::vector<std::string>{kJogCW});
  ReleaseAt(QPoint(-40, -40));  // outside the window
  EXPECT_EQ(NewLines(), Join({"Stop 0"}, RefreshLines()));
  EXPECT_FALSE(Timer()->isActive());
}

TEST_F(MotionRig, EachPressOfADoubleClickStartsAJog) {
  Start();
  ChooseStyle(0);
  const QPoint centre = Move(1)->mapTo(&window_, Move(1)->rect().center());
  QTest::mouseDClick(window_.windowHandle(), Qt::LeftButton, {}, centre);
  const std::string jog =
      "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 99999999:GO CCW";
  std::vector<std::string> once = Join({jog, "Stop 0"}, RefreshLines());
  EXPECT_EQ(NewLines(), Join(once, once));
}

// A press refused for a bad field: its message took the release, and the button is not
// left drawn held down.
TEST_F(MotionRig, ARefusedPressLeavesTheButtonUp) {
  Start();
  ChooseStyle(0);
  Box("txtSpeed")->setText(QStringLiteral("0"));
  Press(Move(0));
  ASSERT_EQ(answerer_.Boxes().size(), 1u);
  EXPECT_FALSE(Move(0)->isDown());
  QTest::mouseRelease(Move(0), Qt::LeftButton);
  EXPECT_EQ(NewLines(), Join({"Stop 0"}, RefreshLines()));
}

// --- The keyboard -----------------------------------------------------------------------

struct KeyCase {
  const char* name;
  int style;
  Qt::Key key;
};

const KeyCase kKeys[] = {
    {"SpaceContinuous", 0, Qt::Key_Space},   {"EnterContinuous", 0, Qt::Key_Enter},
    {"ReturnContinuous", 0, Qt::Key_Return}, {"SpaceStep", 1, Qt::Key_Space},
    {"ReturnStep", 1, Qt::Key_Return},       {"SpaceOrigin", 2, Qt::Key_Space},
};

class MoveKeys : public MotionRig, public testing::WithParamInterface<KeyCase> {};

TEST_P(MoveKeys, AKeyOnAMoveButtonSendsNothing) {
  const KeyCase& c = GetParam();
  Start({ForLine("MotionAll?", {ReplyLine("0")})});
  ChooseStyle(c.style);
  for (int index : {0, 1}) {
    Move(index)->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), Move(index));
    QTest::keyClick(window_.windowHandle(), c.key);
    EXPECT_EQ(NewLines(), kNothing) << "button " << index;
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_FALSE(probe_.bBusy());
  }
  EXPECT_TRUE(answerer_.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, MoveKeys, testing::ValuesIn(kKeys), test_support::CaseName());

// --- The hold as the button shows it ----------------------------------------------------

struct HoldCase {
  const char* name;
  int style;
  Qt::MouseButton button;
};

const HoldCase kHolds[] = {
    {"ContinuousLeft", 0, Qt::LeftButton},     {"ContinuousRight", 0, Qt::RightButton},
    {"ContinuousMiddle", 0, Qt::MiddleButton}, {"StepRight", 1, Qt::RightButton},
    {"OriginMiddle", 2, Qt::MiddleButton},
};

class HeldButton : public MotionRig, public testing::WithParamInterface<HoldCase> {};

// Drawn down from the press to its release, whichever mouse button, wherever the pointer
// goes meanwhile and whatever key that leaves the focus alone is typed on it; the jog runs
// on until the release.
TEST_P(HeldButton, IsDrawnDownUntilTheReleaseAndNoKeyOnItDrawsItUp) {
  const HoldCase& c = GetParam();
  Start({ForLine("MotionAll?", {ReplyLine("0")})});
  ChooseStyle(c.style);
  Press(Move(0), c.button);
  EXPECT_TRUE(Move(0)->isDown());
  NewLines();

  QTest::mouseMove(window_.windowHandle(), QPoint(5, 5));  // off the button
  EXPECT_TRUE(Move(0)->isDown()) << "the pointer left the button";
  for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    QTest::keyClick(window_.windowHandle(), key);
    EXPECT_TRUE(Move(0)->isDown()) << "key " << key;
    EXPECT_EQ(QApplication::focusWidget(), Move(0)) << "key " << key;
  }
  EXPECT_EQ(NewLines(), kNothing) << "no key ended the jog or started a move";

  Release(Move(0), c.button);
  EXPECT_FALSE(Move(0)->isDown());
  if (c.style == 0) {
    EXPECT_EQ(NewLines(), Join({"Stop 0"}, RefreshLines()));
  }
}

INSTANTIATE_TEST_SUITE_P(Holds, HeldButton, testing::ValuesIn(kHolds), test_support::CaseName());

// --- A style chosen from the keyboard while a jog is held ------------------------------

struct HeldStyleCase {
  const char* name;
  int downs;  // presses of the Down key in the style group
  int style;  // the style selected then
};

const HeldStyleCase kHeldStyles[] = {{"Step", 1, 1}, {"Origin", 2, 2}};

class StyleDuringHold : public MotionRig, public testing::WithParamInterface<HeldStyleCase> {};

// The focus leaving the held button ends the jog with STOP there; the release of the press
// that started the jog starts nothing then, whichever style is selected by then.
TEST_P(StyleDuringHold, TheFocusLeavingStopsTheJogAndTheReleaseStartsNoMove) {
  const HeldStyleCase& c = GetParam();
  Start({ForLine("MotionAll?", {ReplyLine("0")})});
  ChooseStyle(0);
  Press(Move(0));
  ASSERT_EQ(NewLines(), std::vector<std::string>{kJogCW});

  // The operator tabs into the style group, and the arrow keys choose another style.
  Style(0)->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(NewLines(), Join({"Stop 0"}, RefreshLines()));
  EXPECT_FALSE(Move(0)->isDown());
  for (int i = 0; i < c.downs; ++i) QTest::keyClick(window_.windowHandle(), Qt::Key_Down);
  ASSERT_TRUE(Style(c.style)->isChecked());
  ASSERT_EQ(NewLines(), kNothing);
  const std::vector<bool> enabled = LockableEnabled();

  Release(Move(0));
  EXPECT_EQ(NewLines(), kNothing);
  EXPECT_FALSE(Timer()->isActive());
  EXPECT_FALSE(probe_.bBusy());
  EXPECT_TRUE(Find("btnClose")->isEnabled());
  EXPECT_EQ(LockableEnabled(), enabled) << "nothing was locked";
  EXPECT_TRUE(answerer_.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Styles, StyleDuringHold, testing::ValuesIn(kHeldStyles),
                         test_support::CaseName());

// --- A jog whose button loses the mouse -------------------------------------------------

class LostHold;
struct LossCase {
  const char* name;
  std::function<void(LostHold&)> lose;     // while the jog's button is held
  std::function<void(LostHold&)> restore;  // before the button comes up
};

class LostHold : public MotionRig, public testing::WithParamInterface<LossCase> {
 public:
  QWindow* Window() { return window_.windowHandle(); }
  // Another window of the program, made the active one.
  void ActivateOther() {
    other_ = std::make_unique<QWidget>();
    other_->setWindowTitle(QStringLiteral("other"));
    other_->resize(100, 100);
    other_->show();
    other_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other_.get()));
  }
  void ActivateWindow() {
    other_.reset();
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }
  void OpenPopup() {
    popup_ = std::make_unique<QMenu>();
    popup_->addAction(QStringLiteral("an entry"));
    popup_->popup(window_.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup_.get()));
  }
  void ClosePopup() { popup_.reset(); }
  void OpenModal() {
    modal_ = std::make_unique<QDialog>();
    modal_->setWindowModality(Qt::ApplicationModal);
    modal_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(modal_.get()));
  }
  void CloseModal() { modal_.reset(); }
  // Another control of the window takes the mouse, and the mouse moves.
  void GrabElsewhere() {
    Find("txtStatus")->grabMouse();
    QTest::mouseMove(window_.windowHandle(), QPoint(20, 20));
  }
  void Ungrab() { Find("txtStatus")->releaseMouse(); }

 protected:
  std::unique_ptr<QWidget> other_;
  std::unique_ptr<QMenu> popup_;
  std::unique_ptr<QDialog> modal_;
};

void Nothing(LostHold&) {}

const LossCase kLosses[] = {
    {"WindowDeactivated", &LostHold::ActivateOther, &LostHold::ActivateWindow},
    {"ApplicationInactive",
     [](LostHold&) {
       ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "applicationStateChanged", Qt::DirectConnection,
                                             Q_ARG(Qt::ApplicationState, Qt::ApplicationInactive)));
     },
     Nothing},
    {"ButtonDisabled", [](LostHold& t) { t.Move(0)->setEnabled(false); },
     [](LostHold& t) { t.Move(0)->setEnabled(true); }},
    {"WindowDisabled", [](LostHold& t) { t.Find("btnMove(0)")->window()->setEnabled(false); },
     [](LostHold& t) { t.Find("btnMove(0)")->window()->setEnabled(true); }},
    {"ButtonHidden", [](LostHold& t) { t.Move(0)->hide(); },
     [](LostHold& t) { t.Move(0)->show(); }},
    {"PopupOpened", &LostHold::OpenPopup, &LostHold::ClosePopup},
    {"ModalWindowOpened", &LostHold::OpenModal, &LostHold::CloseModal},
    {"MouseGrabbedElsewhere", &LostHold::GrabElsewhere, &LostHold::Ungrab},
    {"FocusTabbedAway", [](LostHold& t) { QTest::keyClick(t.Window(), Qt::Key_Tab); }, Nothing},
    {"FocusBacktabbedAway",
     [](LostHold& t) { QTest::keyClick(t.Window(), Qt::Key_Tab, Qt::ShiftModifier); }, Nothing},
    {"FocusArrowedAway", [](LostHold& t) { QTest::keyClick(t.Window(), Qt::Key_Left); }, Nothing},
    {"FocusGivenElsewhere", [](LostHold& t) { t.Box("txtSpeed")->setFocus(); }, Nothing},
};

TEST_P(LostHold, StopsTheJogThereAndTheReleaseDoesNothingMore) {
  const LossCase& c = GetParam();
  Start();
  ChooseStyle(0);
  Press(Move(0));
  ASSERT_EQ(NewLines(), std::vector<std::string>{kJogCW});
  ASSERT_TRUE(Timer()->isActive());

  c.lose(*this);
  EXPECT_EQ(NewLines(), Join({"Stop 0"}, RefreshLines()));
  EXPECT_FALSE(Move(0)->isDown()) << "a hold that is lost is drawn up";
  EXPECT_FALSE(Timer()->isActive());
  EXPECT_TRUE(probe_.bStopRequest());

  c.restore(*this);
  Release(Move(0));
  EXPECT_EQ(NewLines(), kNothing);
  // The next press and release are the operator's own again.
  Click(Move(0));
  EXPECT_EQ(NewLines(), Join({kJogCW, "Stop 0"}, RefreshLines()));
}

INSTANTIATE_TEST_SUITE_P(Losses, LostHold, testing::ValuesIn(kLosses), test_support::CaseName());

TEST_F(LostHold, AfterANormalReleaseALossDoesNothing) {
  Start();
  ChooseStyle(0);
  Click(Move(0));
  EXPECT_EQ(NewLines(), Join({kJogCW, "Stop 0"}, RefreshLines()));
  ActivateOther();
  Move(0)->setEnabled(false);
  EXPECT_EQ(NewLines(), kNothing);
}

TEST_F(LostHold, WithoutAJogALossDoesNothingAndTheReleaseIsHandled) {
  Start({ForLine("MotionAll?", {ReplyLine("0")})});
  ChooseStyle(0);
  // A refused press starts no jog; its box takes the activation from the window.
  Box("txtRate")->setText(QStringLiteral("0"));
  Press(Move(0));
  ASSERT_EQ(answerer_.Boxes().size(), 1u);
  ActivateOther();
  EXPECT_EQ(NewLines(), kNothing);
  ActivateWindow();
  // The box has taken the release of that press; one that reaches the button is handled.
  QTest::mouseRelease(Move(0), Qt::LeftButton);
  EXPECT_EQ(NewLines(), Join({"Stop 0"}, RefreshLines()));

  // A press in the step style starts nothing either; its release is the step move.
  Box("txtRate")->setText(QStringLiteral("10"));
  ChooseStyle(1);
  Press(Move(0));
  ActivateOther();
  EXPECT_EQ(NewLines(), kNothing);
  ActivateWindow();
  Release(Move(0));
  EXPECT_EQ(
      NewLines(),
      Join({"Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 100:Go CW", "MotionAll?"},
           RefreshLines()));
}

TEST_F(LostHold, StopFromTheKeyboardAfterTheFocusLeftStopsAgainAndEndsTheWatch) {
  Start();
  ChooseStyle(0);
  Press(Move(0));
  ASSERT_EQ(NewLines(), std::vector<std::string>{kJogCW});
  Find("btnStop")->setFocus();
  EXPECT_EQ(NewLines(), Join({"Stop 0"}, RefreshLines())) << "the focus left the held button";
  QTest::keyClick(window_.windowHandle(), Qt::Key_Space);
  EXPECT_EQ(NewLines(), Join({"Stop 0"}, RefreshLines()));
  ActivateOther();
  EXPECT_EQ(NewLines(), kNothing) << "no jog runs any more";
  ActivateWindow();
  Release(Move(0));
  EXPECT_EQ(NewLines(), kNothing) << "the lost hold stood in for the release";
}

// The window going while a jog is held, as the operator closes it or as the session ends:
// the jog stops before the connection closes, and once.
struct WindowEndCase {
  const char* name;
  std::function<void(K400Control&)> end;
};

const WindowEndCase kWindowEnds[] = {
    {"CloseBox",
     [](K400Control& window) {
       window.windowHandle()->close();  // as the close box asks it
       QCoreApplication::processEvents();
     }},
    {"SessionEnd", [](K400Control& window) { window.EndSession(); }},
};

class WindowEndDuringJog : public MotionRig, public testing::WithParamInterface<WindowEndCase> {};

TEST_P(WindowEndDuringJog, StopsTheJogFirstThenClosesTheConnection) {
  Start();
  ChooseStyle(0);
  Press(Move(0));
  ASSERT_EQ(NewLines(), std::vector<std::string>{kJogCW});

  GetParam().end(window_);

  EXPECT_FALSE(window_.isVisible());
  EXPECT_EQ(grb_usb::bDriverOpen, 0);
  const std::vector<std::string> expected =
      Join({"*IDN?", kJogCW, "--marker 1--", "Stop 0"}, RefreshLines());
  ASSERT_TRUE(controller_->WaitForLines(expected.size()));
  EXPECT_EQ(controller_->Lines(), expected);
  GetParam().end(window_);  // once more: nothing
  Release(Move(0));
  EXPECT_EQ(controller_->Lines(), expected);
}

INSTANTIATE_TEST_SUITE_P(Ends, WindowEndDuringJog, testing::ValuesIn(kWindowEnds),
                         test_support::CaseName());

}  // namespace
