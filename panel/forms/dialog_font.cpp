/*
 * Changes a copy of the window's current font, so that attributes not set here, such as weight,
 * stay.
 */
#include "dialog_font.h"

#include <QFont>
#include <QWidget>

namespace forms {

void SetDialogFont(QWidget* window) {
  QFont font = window->font();
  font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
  font.setPointSize(kDialogFontPoints);
  font.setHintingPreference(QFont::PreferVerticalHinting);
  window->setFont(font);
}

}  // namespace forms
