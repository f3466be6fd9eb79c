// K400Control: the position setting through its dialog, and the preset of the selected
// axis.
#include <QString>
#include <memory>

#include "axis_commands.h"
#include "dlg_set_position.h"
#include "k400control.h"
#include "local_text.h"
#include "number_reading.h"

void K400Control::btnSetPosition_Click() {
  // A fresh dialog every time, so it always opens with its start text.
  auto dialog = std::make_unique<dlgSetPosition>();
  // Modal and ownerless; returns once OK or Cancel has hidden it or its close box has
  // closed it.
  dialog->exec();
  if (dialog->OK) {
    // The check has kept the value far inside the 32-bit range; only a number written
    // with a negative exponent has a fraction to round.
    const std::int32_t lPosition = number_reading::RoundToInt32(
        number_reading::ParseNumber(forms::LocalBytes(dialog->NewPositionText())));
    SetPosition(lPosition);
    RefreshDisplay();
  }
  // The dialog is released here: none outlives the click.
}

void K400Control::SetPosition(std::int32_t lPosition) {
  SendCommand(forms::LocalText(axis_commands::PositionPresetCommand(iAxis, lPosition)));
}
