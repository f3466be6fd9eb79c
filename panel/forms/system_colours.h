// The two system colours the windows use as back colours of their boxes.
#ifndef PANEL_FORMS_SYSTEM_COLOURS_H
#define PANEL_FORMS_SYSTEM_COLOURS_H

#include <QColor>

class QLineEdit;

namespace forms {

enum class SystemColour {
  kButtonFace,        // the face of a command button (read-only and disabled boxes)
  kWindowBackground,  // the background of a box the operator types into
};

// The colour as the application's palette gives it: button face is the palette's Button,
// window background its Base.
QColor ColourOf(SystemColour colour);

// Sets the back colour of a text box: its palette's Base in every colour group. (A
// DropDownList takes its back colour itself.)
void SetBackColour(QLineEdit* box, SystemColour colour);

}  // namespace forms

#endif
