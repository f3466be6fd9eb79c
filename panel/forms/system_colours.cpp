/*
 * Reads the application's palette at each call and stores the result in the box, so a later
 * palette change needs another SetBackColour.
 */
#include "system_colours.h"

#include <QApplication>
#include <QLineEdit>

namespace forms {

QColor ColourOf(SystemColour colour) {
  const QPalette palette = QApplication::palette();
  return colour == SystemColour::kButtonFace ? palette.color(QPalette::Button)
                                             : palette.color(QPalette::Base);
}

void SetBackColour(QLineEdit* box, SystemColour colour) {
  // Starts from the box's own palette so that its other roles, such as the text colour, are kept.
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, ColourOf(colour));
  box->setPalette(palette);
}

}  // namespace forms
