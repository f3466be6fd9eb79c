// K400Control: the move styles, the move buttons with the wait for the end of a move,
// STOP and Close.
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <string>

#include "axis_commands.h"
#include "drop_down_list.h"
#include "k400control.h"
#include "local_text.h"
#include "message_boxes.h"
#include "mouse_hold_watch.h"
#include "number_reading.h"
#include "system_colours.h"

namespace {

using forms::SystemColour;

constexpr int kJogTickMs = 50;
constexpr int kMoveTickMs = 100;

// What a style click sets, in the order in which it sets it.
struct MoveStyle {
  const char* moveCaption0;
  const char* moveCaption1;
  bool stepEnabled;
  SystemColour stepBack;
  bool originEnabled;
  SystemColour originBack;
};

constexpr MoveStyle kMoveStyles[] = {
    // continuous movement
    {"Move(+)>", "<(-)Move", false, SystemColour::kButtonFace, false, SystemColour::kButtonFace},
    // step movement
    {"Move(+)>", "<(-)Move", true, SystemColour::kWindowBackground, false,
     SystemColour::kButtonFace},
    // origin reversion
    {"Origin", "Origin", false, SystemColour::kButtonFace, true, SystemColour::kWindowBackground},
};

// The bounds of a drive field and the message for a refused text, in checking order:
// initial speed, acceleration rate, driving speed, movement amount.
struct FieldRule {
  std::int32_t lLow;
  std::int32_t lHigh;
  const char* message;
};

constexpr FieldRule kFieldRules[] = {
    {1, 9999, "Input of the initial speed is wrong."},
    {1, 9999, "Input of the acceleration rate is wrong."},
    {1, 999999, "Input of the driving speed is wrong."},
    {0, 99999999, "Input of the movement amount is wrong."},
};

constexpr int kPressRows = 3;    // the speed fields
constexpr int kReleaseRows = 4;  // and the movement amount

// The keys with which the operator moves the focus from a button.
bool MovesFocus(int key) {
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      return true;
    default:
      return false;
  }
}

// The text of a box as a line carries it: unchanged, in the system's code page.
std::string LineText(const QLineEdit* box) { return forms::LocalBytes(box->text()); }

}  // namespace

void K400Control::optMoveStyle_Click(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kMoveStyles))) return;
  const MoveStyle& style = kMoveStyles[index];
  btnMove[0]->setText(QString::fromLatin1(style.moveCaption0));
  btnMove[1]->setText(QString::fromLatin1(style.moveCaption1));
  txtStep->setEnabled(style.stepEnabled);
  forms::SetBackColour(txtStep, style.stepBack);
  cmbOrg->setEnabled(style.originEnabled);
  cmbOrg->SetBackColour(style.originBack);
}

bool K400Control::DriveFieldsPass(int iRows) {
  QLineEdit* const fields[] = {txtLSpeed, txtRate, txtSpeed, txtStep};
  for (int row = 0; row < iRows; ++row) {
    const FieldRule& rule = kFieldRules[row];
    if (!NumberCheck(fields[row], rule.lLow, rule.lHigh)) {
      forms::ShowMessage(QString::fromLatin1(rule.message), this);
      return false;
    }
  }
  return true;
}

bool K400Control::MoveButtonEvent(int index, const QEvent* event) {
  // Every mouse button acts alike; the press and the release come from the platform's
  // mouse events alone (the button's own click, from the keyboard too, does nothing). The
  // button is drawn down from a press to its release, whichever mouse button it was and
  // wherever the pointer goes meanwhile, so the window draws it itself: the button's own
  // drawing follows the left mouse button alone and the pointer.
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:  // the second press of a double click
      bJogReleaseStoodIn = false;
      bPressRefused = false;
      btnMove_MouseDown(index);
      // The message of a refused press has taken the mouse, and with it the release of
      // this press: the button is not drawn held down.
      if (!bPressRefused) BeginMoveHold(index);
      return true;
    case QEvent::MouseButtonRelease:
      EndMoveHold();
      if (bJogReleaseStoodIn) {
        bJogReleaseStoodIn = false;  // the jog of this press has ended already
        return true;
      }
      btnMove_MouseUp(index);
      return true;
    case QEvent::MouseMove:
      return iHeldMove == index;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      // A key on a held button would press it, or draw it up while the mouse still holds
      // it, so only the keys that move the focus reach it: they end the hold, and with it
      // a jog, as the focus leaves (MoveHoldLost).
      return iHeldMove == index && !MovesFocus(static_cast<const QKeyEvent*>(event)->key());
    default:
      return false;
  }
}

void K400Control::BeginMoveHold(int index) {
  iHeldMove = index;
  btnMove[index]->setDown(true);
  moveHold->Watch(btnMove[index], [this] { MoveHoldLost(); });
}

void K400Control::EndMoveHold() {
  moveHold->End();
  if (iHeldMove >= 0) btnMove[iHeldMove]->setDown(false);
  iHeldMove = -1;
}

void K400Control::MoveHoldLost() {
  EndMoveHold();
  // In the step and origin styles the press started nothing; its release, should it still
  // come, is handled as ever.
  if (!bJogHeld) return;
  // As the release in the continuous style, where every jog starts: STOP. The release of
  // the press, should it still come, has nothing left to do.
  bJogReleaseStoodIn = true;
  btnStop_Click();
}

void K400Control::btnMove_MouseDown(int index) {
  bStopRequest = false;
  if (!optMoveStyle[0]->isChecked()) return;
  if (!DriveFieldsPass(kPressRows)) {
    bPressRefused = true;
    return;
  }
  const axis_commands::DriveTexts drive{LineText(txtLSpeed), LineText(txtRate), LineText(txtSpeed)};
  SendCommand(forms::LocalText(axis_commands::JogCommand(iAxis, drive, index)));
  Timer1->setInterval(kJogTickMs);
  Timer1->start();
  // The jog runs until the button comes up; should the button lose the mouse or the focus
  // first, the jog ends there all the same (MoveHoldLost).
  bJogHeld = true;
}

void K400Control::btnMove_MouseUp(int index) {
  // The release of a press that started a jog ends that jog, whatever style the keyboard
  // may have chosen during the hold: a jog never runs on after its button has come up.
  if (bJogHeld || optMoveStyle[0]->isChecked()) {
    btnStop_Click();
    return;
  }
  if (!DriveFieldsPass(kReleaseRows)) return;
  const axis_commands::DriveTexts drive{LineText(txtLSpeed), LineText(txtRate), LineText(txtSpeed)};
  if (optMoveStyle[1]->isChecked()) {
    SendCommand(
        forms::LocalText(axis_commands::StepCommand(iAxis, drive, LineText(txtStep), index)));
  } else {
    // Back to back: nothing is read between or after the two lines.
    SendCommand(
        forms::LocalText(axis_commands::OriginMethodCommand(iAxis, cmbOrg->currentData().toInt())));
    SendCommand(forms::LocalText(axis_commands::OriginCommand(iAxis, drive)));
  }
  bMoving = true;
  bBusy = true;
  ParkFocus();
  SetControlsEnabled(false);
  Timer1->setInterval(kMoveTickMs);
  Timer1->start();
  WaitMotionEnd();
  bBusy = false;
  SetControlsEnabled(true);
  RestoreFocus(index);
  Timer1->stop();
  RefreshDisplay();
  bMoving = false;
  if (bEnding) close();  // the session ended during the wait
}

void K400Control::btnStop_Click() {
  // No jog runs after this, and no hold is drawn.
  EndMoveHold();
  bJogHeld = false;
  SendCommand(QString::fromLatin1(axis_commands::kStopCommand));
  bStopRequest = true;
  bBusy = false;
  Timer1->stop();
  RefreshDisplay();
}

void K400Control::btnClose_Click() {
  btnStop_Click();
  close();  // the unload handling: STOP has cleared bBusy, so it closes
}

void K400Control::EndSession() {
  if (bEnding || !isVisible()) return;
  bEnding = true;
  // STOP first, in every state: a jog, a step or origin move and an idle axis alike.
  btnStop_Click();
  // STOP has ended the wait of a move; its release handler closes the window once the
  // wait has returned to it.
  if (!bMoving) close();
}

void K400Control::WaitMotionEnd() {
  btnClose->setEnabled(false);
  for (;;) {
    // The handlers of waiting events run here, between two exchanges: timer ticks, STOP,
    // the axis buttons, edits of the speed fields, a close request.
    QCoreApplication::processEvents();
    if (bStopRequest) break;
    if (SendCommand(QString::fromLatin1(axis_commands::kMotionQuery)) == 0) break;
    QString sReply;
    if (!ReceiveReply(sReply)) break;
    if (number_reading::ParseNumber(forms::LocalBytes(sReply)) == 0.0) break;
  }
  btnClose->setEnabled(true);
}

void K400Control::ParkFocus() {
  // Disabling the control that has the focus would pass it on to the next one in tab
  // order, and a text box that gets it so selects its whole text: the operator's next
  // key would replace a drive field unseen. The platform leaves the focus on the
  // disabled control, where keys do nothing; here it goes nowhere until the unlock.
  QWidget* focus = focusWidget();
  if (focus == nullptr) return;
  const std::array<QWidget*, 7> locked = MotionControls();
  if (focus == cmbOrg || std::find(locked.begin(), locked.end(), focus) != locked.end()) {
    focus->clearFocus();
  }
}

void K400Control::RestoreFocus(int index) {
  // Back to the button that started the move, unless the operator has put the focus
  // somewhere during the wait (into a speed field, say), where it stays. In a window
  // that is not active this is where the focus goes once it is.
  if (focusWidget() == nullptr) btnMove[index]->setFocus(Qt::OtherFocusReason);
}

std::array<QWidget*, 7> K400Control::MotionControls() const {
  return {optMoveStyle[0], optMoveStyle[1], optMoveStyle[2], txtStep,
          btnMove[0],      btnMove[1],      btnSetPosition};
}

void K400Control::SetControlsEnabled(bool bEnabled) {
  for (QWidget* control : MotionControls()) control->setEnabled(bEnabled);
  if (optMoveStyle[2]->isChecked()) cmbOrg->setEnabled(bEnabled);
}
