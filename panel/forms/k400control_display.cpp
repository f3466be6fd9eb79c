// K400Control: the axis selection and the status and position display. What a refresh
// sends and what its replies mean is decided in the link; the window runs the exchanges
// through its line procedures on the line's bytes (LineSender, LineReceiver) and writes
// what it is given.
#include <QCoreApplication>
#include <QLineEdit>
#include <QString>
#include <QTimer>
#include <optional>
#include <string>

#include "box_text.h"
#include "k400control.h"
#include "position_reading.h"
#include "status_decision.h"

void K400Control::optAxis_Click(int index) {
  iAxis = static_cast<std::int16_t>(index + 1);
  RefreshDisplay();
}

void K400Control::Timer1_Timer() {
  // The input that came while the exchanges before this tick held the thread is handled
  // first (a jog's release, STOP), as on the platform, where a tick is delivered only when
  // no input waits: a release never waits for a further refresh. The tick itself does not
  // come again meanwhile. STOP has switched the timer off, and the tick has nothing to do.
  QCoreApplication::processEvents();
  if (Timer1->isActive()) RefreshDisplay();
}

void K400Control::RefreshDisplay() {
  ShowStatus();
  // Also after a failed status: the position is queried and shown every time.
  forms::WriteBoxText(txtPosition, QString::number(GetPosition()));
}

void K400Control::ShowStatus() {
  const std::optional<std::string> text =
      status_decision::DecideStatus(iAxis, LineSender(), LineReceiver());
  if (text) forms::WriteBoxText(txtStatus, QString::fromLatin1(*text));
}

std::int32_t K400Control::GetPosition() {
  return position_reading::ReadPosition(iAxis, LineSender(), LineReceiver());
}
