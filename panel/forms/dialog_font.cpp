/*
 * Changes only the families and the point size of the window's current font; families are tried in
 * the order listed.
 */
#include "dialog_font.h"

#include <QFont>
#include <QWidget>

namespace forms {

void SetDialogFont(QWidget* window) {
  QFont font = window->font();
  font.setFamilies({QStringLiteral("MS Shell Dlg 2"), QStringLiteral("Tahoma"),
                    QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
  font.setPointSize(kDialogFontPoints);
  window->setFont(font);
}

}  // namespace forms
