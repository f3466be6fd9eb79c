// The font of the windows' captions: 8 points of Arial, or of Liberation Sans, which has
// Arial's widths, where there is no Arial (Linux, Wine); so a caption takes the same room on
// Windows, under Wine and on Linux. (Tahoma, the dialog font of Windows, is wider under
// Wine: at 96 DPI "Acceleration(R)" would not fit its box.) Hinted vertically only, which on
// Windows draws it through DirectWrite: under Wine the GDI drawing of Liberation Sans at 8
// points loses the capital I.
#ifndef PANEL_FORMS_DIALOG_FONT_H
#define PANEL_FORMS_DIALOG_FONT_H

class QWidget;

namespace forms {

inline constexpr int kDialogFontPoints = 8;

// Gives `window` (and so every control on it) the dialog font.
void SetDialogFont(QWidget* window);

}  // namespace forms

#endif
