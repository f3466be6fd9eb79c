#include "system_colours.h"

#include <QApplication>
#include <QWidget>

#include "drop_down_list.h"

namespace forms {

QColor ColourOf(SystemColour colour) {
  const QPalette palette = QApplication::palette();
  return colour == SystemColour::kButtonFace ? palette.color(QPalette::Button)
                                             : palette.color(QPalette::Base);
}

void SetBackColour(QWidget* control, SystemColour colour) {
  if (auto* list = dynamic_cast<DropDownList*>(control)) {
    list->SetBackColour(colour);
    return;
  }
  QPalette palette = control->palette();
  palette.setColor(QPalette::Base, ColourOf(colour));
  control->setPalette(palette);
}

}  // namespace forms
