// The font the windows' captions are sized for: 8 points of a narrow sans serif, the
// platform's dialog font where it has one.
#ifndef PANEL_FORMS_DIALOG_FONT_H
#define PANEL_FORMS_DIALOG_FONT_H

class QWidget;

namespace forms {

inline constexpr int kDialogFontPoints = 8;

// Gives `window` (and so every control on it) the dialog font.
void SetDialogFont(QWidget* window);

}  // namespace forms

#endif
