// The main window's frame and controls, as its definition makes them, without its groups,
// handlers or timer.
#ifndef PANEL_FORMS_K400CONTROL_FRAME_H
#define PANEL_FORMS_K400CONTROL_FRAME_H

#include <QHash>
#include <QString>
#include <QWidget>

namespace forms {

// Gives `window` the main window's frame (a fixed dialog frame with only the close box and
// no entry in the task bar), caption, dialog font and client size, and makes its controls
// from the layout table, the origin list with its entries and none chosen. The controls by
// name.
QHash<QString, QWidget*> BuildK400ControlFrame(QWidget* window);

}  // namespace forms

#endif
