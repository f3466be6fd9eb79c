// K400Control: the axis selection and the status and position display. What a refresh
// sends and what its replies mean is decided in the link; the window runs the exchanges
// through its line procedures and writes what it is given.
#include <QLineEdit>
#include <QString>
#include <optional>
#include <string>

#include "k400control.h"
#include "position_reading.h"
#include "status_decision.h"

void K400Control::optAxis_Click(int index) {
  iAxis = static_cast<std::int16_t>(index + 1);
  RefreshDisplay();
}

void K400Control::Timer1_Timer() { RefreshDisplay(); }

void K400Control::RefreshDisplay() {
  ShowStatus();
  // Also after a failed status: the position is queried and shown every time.
  txtPosition->setText(QString::number(GetPosition()));
}

void K400Control::ShowStatus() {
  const std::optional<std::string> text =
      status_decision::DecideStatus(iAxis, LineSender(), LineReceiver());
  if (text) txtStatus->setText(QString::fromLatin1(*text));
}

std::int32_t K400Control::GetPosition() {
  return position_reading::ReadPosition(iAxis, LineSender(), LineReceiver());
}
