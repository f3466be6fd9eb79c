// K400Control: the position setting through its dialog, and the preset of the selected
// axis.
#include <QByteArray>
#include <QString>
#include <memory>
#include <string>
#include <string_view>

#include "axis_commands.h"
#include "dlg_set_position.h"
#include "k400control.h"
#include "number_reading.h"

void K400Control::btnSetPosition_Click() {
  // A fresh dialog every time, so it always opens with its start text.
  auto dialog = std::make_unique<dlgSetPosition>();
  // Modal and ownerless; returns once OK or Cancel has hidden it or its close box has
  // closed it.
  dialog->exec();
  if (dialog->OK) {
    const QByteArray text = dialog->NewPositionText().toLocal8Bit();
    // The check has kept the value far inside the 32-bit range; only a number written
    // with a negative exponent has a fraction to round.
    const std::int32_t lPosition = number_reading::RoundToInt32(number_reading::ParseNumber(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size()))));
    SetPosition(lPosition);
    RefreshDisplay();
  }
  // The dialog is released here: none outlives the click.
}

void K400Control::SetPosition(std::int32_t lPosition) {
  SendCommand(QString::fromStdString(axis_commands::PositionPresetCommand(iAxis, lPosition)));
}
