// The program's writes into a text box.
#ifndef PANEL_FORMS_BOX_TEXT_H
#define PANEL_FORMS_BOX_TEXT_H

class QLineEdit;
class QString;

namespace forms {

// Replaces the whole text of `box` and puts the caret before its first character, as the
// platform's text box is after a program has set its text: a text wider than the box
// shows its start, where the words that tell one message from another stand. (A line edit
// leaves the caret after the last character, and a read-only one then shows the end.)
// Nothing is selected.
void WriteBoxText(QLineEdit* box, const QString& text);

}  // namespace forms

#endif
