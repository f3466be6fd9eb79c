// K400Control: the panel's main window. It starts the program (Startup), carries every
// control of the operator, owns the state its handlers share and checks typed numbers.
// One class, defined by concern: the window and its wiring (k400control.cpp), start-up
// and unload (_startup), the line procedures (_lines), the status and position display
// (_display), motion (_motion) and the position setting (_position_setting).
#ifndef PANEL_FORMS_K400CONTROL_H
#define PANEL_FORMS_K400CONTROL_H

#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

#include "controller_claim.h"
#include "exchange.h"

class QButtonGroup;
class QCloseEvent;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

class K400ControlProbe;  // the tests' view of the window's private parts

namespace forms {
class DropDownList;
class MouseHoldWatch;
}  // namespace forms

class K400Control : public QWidget {
 public:
  explicit K400Control(QWidget* parent = nullptr);
  ~K400Control() override;

  // The load event: resets the state, claims the controller for this program, opens the
  // driver connection and makes sure that a controller of the K4 series answers. False
  // when the program must end at once; the reason has been shown to the operator then.
  // Call it before the window is shown.
  bool Startup();

  // The panel's input check, forms::NumberCheck (number_check.h), as this window's
  // handlers call it; other windows call forms::NumberCheck itself.
  bool NumberCheck(QLineEdit* ctlText, std::int32_t lLow, std::int32_t lHigh);

  // The operator's session is ending (a termination signal, a logout or shutdown): what
  // moves is stopped, and the window closes as its close request does when nothing moves;
  // during the wait for the end of a step or origin move it closes once that wait has
  // returned. Does nothing once the window has closed.
  void EndSession();

 protected:
  // The unload event: refused while a move is being waited for; otherwise closes the
  // driver connection, gives up the claim of the controller and lets the window close.
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class K400ControlProbe;

  // Sends one command line (a carriage return is appended). The library's result: 1 when
  // written, 0 when not.
  std::int16_t SendCommand(QString sCommand);
  // Reads one reply line into sReply, each byte one character. True when the line ended
  // with its carriage return.
  bool ReceiveReply(QString& sReply);
  // The two line procedures as the link's decisions take them: a send that is true when
  // the line went out, a receive that gives the reply's bytes.
  exchange::Send LineSender();
  exchange::Receive LineReceiver();

  // The status and position display of the selected axis: both queried afresh and shown.
  void RefreshDisplay();
  // Writes at most one text into the status box; some outcomes leave it as it is.
  void ShowStatus();
  // The position count of the selected axis; 0 when no reply came.
  std::int32_t GetPosition();

  // Presets the position count of the selected axis to lPosition; the result of the
  // send is not examined and no reply is read.
  void SetPosition(std::int32_t lPosition);

  // Handlers of the controls.
  void optAxis_Click(int index);
  void optMoveStyle_Click(int index);
  void btnMove_MouseDown(int index);
  void btnMove_MouseUp(int index);
  void btnStop_Click();
  void btnClose_Click();
  void btnSetPosition_Click();
  void Timer1_Timer();

  // Motion: locks (false) or unlocks (true) the motion controls; waits for the end of a
  // step or origin move; checks the first `iRows` drive fields in their fixed order,
  // telling the operator about the first that fails.
  void SetControlsEnabled(bool bEnabled);
  void WaitMotionEnd();
  bool DriveFieldsPass(int iRows);
  // A press of move button `index` holds it: drawn down, whichever mouse button pressed it,
  // and watched until the press comes up (EndMoveHold) or the button loses the mouse or
  // the keyboard focus first (MoveHoldLost).
  void BeginMoveHold(int index);
  void EndMoveHold();
  // A lost hold is drawn up; a jog that it held ends as its release would end it.
  void MoveHoldLost();
  // The mouse and key events of move button `index`: the mouse's routed to its press and
  // release handlers, the keyboard's taken while a press holds the button. True when the
  // event is taken from the button.
  bool MoveButtonEvent(int index, const QEvent* event);
  // The keyboard focus while the motion controls are locked: a locked control gives it up
  // (without passing it on), and it comes back to the move button once they unlock.
  void ParkFocus();
  void RestoreFocus(int index);
  // The motion controls that a step or origin move locks, but for the origin list, which is
  // locked only in the origin style (where it is enabled).
  std::array<QWidget*, 7> MotionControls() const;

  void ConnectHandlers();

  // Claims the controller for this program (controller_claim). False when another program
  // holds it or it cannot be claimed; the operator has been told then.
  bool ClaimController();

  // Controls.
  QPushButton* optAxis[6] = {};
  QPushButton* btnMove[2] = {};
  QRadioButton* optMoveStyle[3] = {};
  QPushButton* btnClose = nullptr;
  QPushButton* btnStop = nullptr;
  QPushButton* btnSetPosition = nullptr;
  QGroupBox* Frame2 = nullptr;
  QGroupBox* Frame3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label10 = nullptr;
  QLabel* Label11 = nullptr;
  QLabel* Label12 = nullptr;
  QLineEdit* txtLSpeed = nullptr;
  QLineEdit* txtRate = nullptr;
  QLineEdit* txtSpeed = nullptr;
  QLineEdit* txtStep = nullptr;
  QLineEdit* txtPosition = nullptr;
  QLineEdit* txtStatus = nullptr;
  forms::DropDownList* cmbOrg = nullptr;
  QTimer* Timer1 = nullptr;
  QButtonGroup* optAxisGroup = nullptr;
  QButtonGroup* optMoveStyleGroup = nullptr;

  // State shared by the handlers.
  bool bBusy = false;         // a step or origin move is being waited for
  bool bStopRequest = false;  // STOP was pressed since the last press of a move button
  std::int16_t iAxis = 1;     // the selected axis, 1 to 6 for X, Y, Z, U, V, W

  // The press that holds a move button (its index, or -1), watched until it comes up.
  forms::MouseHoldWatch* moveHold = nullptr;
  int iHeldMove = -1;
  // The press that holds a move button started a jog that still runs.
  bool bJogHeld = false;
  // Once a lost hold has ended a jog in the button's stead, the release of that press is
  // not handled again.
  bool bJogReleaseStoodIn = false;
  // A press refused for a bad field; its message box has taken the press's release.
  bool bPressRefused = false;
  // The release handler is in the steps of a step or origin move (its wait and what
  // follows it).
  bool bMoving = false;
  // The session is ending; the window closes as soon as nothing holds it.
  bool bEnding = false;

  // The claim of the controller, from the start-up until the window closes (or the
  // program ends, however it ends).
  std::unique_ptr<controller_claim::Claim> claim_;
};

#endif
