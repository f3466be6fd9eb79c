#include "system_colours.h"

#include <QApplication>
#include <QComboBox>
#include <QPalette>
#include <QWidget>

namespace forms {

QColor ColourOf(SystemColour colour) {
  const QPalette palette = QApplication::palette();
  return colour == SystemColour::kButtonFace ? palette.color(QPalette::Button)
                                             : palette.color(QPalette::Base);
}

void SetBackColour(QWidget* control, SystemColour colour) {
  const QColor back = ColourOf(colour);
  QPalette palette = control->palette();
  palette.setColor(QPalette::Base, back);
  if (qobject_cast<QComboBox*>(control) != nullptr) palette.setColor(QPalette::Button, back);
  control->setPalette(palette);
}

}  // namespace forms
