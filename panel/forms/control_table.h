// A window's controls as one table: each row names a control and gives its kind, the
// frame that holds it, its caption or start text, its place and size in twips and its
// place in the window's tab order. BuildControls makes the widgets from the rows.
#ifndef PANEL_FORMS_CONTROL_TABLE_H
#define PANEL_FORMS_CONTROL_TABLE_H

#include <QHash>
#include <QString>
#include <QWidget>
#include <Qt>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "system_colours.h"

namespace forms {

enum class ControlKind {
  kFrame,          // a group box with a caption
  kLabel,          // static text
  kTextBox,        // a one-line text box
  kCommandButton,  // a push button
  kOptionButton,   // a round option button
  kPushOption,     // an option button drawn as a push button that stays down when selected
  kDropDownList,   // a list to choose from, no typing
};

// Frames and labels never take the focus; their Tab numbers only keep the table's order.
struct ControlDef {
  const char* name;
  ControlKind kind;
  const char* frame;             // the frame that holds the control; nullptr for the window itself
  const char* caption;           // caption, or the start text of a text box
  int left, top, width, height;  // twips, from the top left corner of the window or frame
  Qt::Alignment alignment;       // text boxes; empty for the kind's own
  bool readOnly;                 // text boxes: the operator can select and copy, not change
  std::optional<SystemColour> back;  // text boxes and drop-down lists; none: the kind's own
  bool selected;                     // option buttons: the one selected at start
  int tab;                           // place in the window's tab order
};

// Creates every control of `table` on `window` (a frame must come before what it holds),
// names each after its row, and chains the controls that take the focus in the order of
// their Tab numbers. Returns the controls by name.
QHash<QString, QWidget*> BuildControls(QWidget* window, std::span<const ControlDef> table);

// The control of that name among those BuildControls made, as the widget it must be;
// throws when there is none or it is of another kind (a fault of the definition).
template <typename Widget>
Widget* ControlNamed(const QHash<QString, QWidget*>& controls, const QString& name) {
  auto* control = dynamic_cast<Widget*>(controls.value(name));
  if (control == nullptr) throw std::logic_error("the window has no control " + name.toStdString());
  return control;
}

}  // namespace forms

#endif
