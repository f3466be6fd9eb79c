// The position setting: the dialog in which the operator types the new count, and the
// preset of the selected axis.
#include <QByteArray>
#include <QLineEdit>
#include <memory>
#include <string>
#include <string_view>

#include "dlg_set_position.h"
#include "k400control.h"
#include "number_reading.h"

namespace {

// "Axis" + axis number + ":Position " + the count in plain decimal.
QString PositionPresetLine(std::int16_t axis, std::int32_t position) {
  return QStringLiteral("Axis%1:Position %2").arg(axis).arg(position);
}

}  // namespace

void K400Control::btnSetPosition_Click() {
  // A fresh dialog every time, so it always opens with its start text.
  auto dialog = std::make_unique<dlgSetPosition>(
      [this](QLineEdit* ctlText, std::int32_t lLow, std::int32_t lHigh) {
        return NumberCheck(ctlText, lLow, lHigh);
      });
  // Modal and ownerless; returns once OK or Cancel has hidden it or its close box has
  // closed it.
  dialog->exec();
  if (dialog->OK) {
    const QByteArray text = dialog->NewPositionText().toLocal8Bit();
    const std::int32_t lPosition = number_reading::RoundToLong(number_reading::ParseNumber(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size()))));
    SetPosition(lPosition);
  }
}

void K400Control::SetPosition(std::int32_t lPosition) {
  SendCommand(PositionPresetLine(iAxis, lPosition));
}
