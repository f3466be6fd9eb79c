// The palette a control's box is drawn with, for the checks of its back colour.
#ifndef TESTS_FORMS_DRAWING_PALETTE_H
#define TESTS_FORMS_DRAWING_PALETTE_H

#include <QPalette>
#include <QWidget>

#include "drop_down_list.h"

namespace forms_test {

// A drop-down list draws with its field palette, every other control with its own.
inline QPalette DrawingPaletteOf(const QWidget* control) {
  if (const auto* list = dynamic_cast<const forms::DropDownList*>(control)) {
    return list->FieldPalette();
  }
  return control->palette();
}

}  // namespace forms_test

#endif
