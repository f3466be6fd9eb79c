// A drop-down list whose box is drawn in one of the system colours.
#ifndef PANEL_FORMS_DROP_DOWN_LIST_H
#define PANEL_FORMS_DROP_DOWN_LIST_H

#include <QComboBox>
#include <QPalette>
#include <array>
#include <optional>

#include "system_colours.h"

namespace forms {

// A list to choose from, without typing, whose back colour can change often (each time
// the operator picks another move style). The colour is given to the drawing only; the
// widget's own palette never changes. Every palette set on a widget is a new palette to
// the style, and drawing a list under a palette the style has not seen before costs
// memory that is never given back (Qt 6.4: a few hundred bytes per change, for as long
// as the program runs). Here each colour keeps one palette, made once.
class DropDownList : public QComboBox {
 public:
  explicit DropDownList(QWidget* parent = nullptr);

  void SetBackColour(SystemColour colour);

  // The palette the box is drawn with: the widget's own with the back colour (if one is
  // set) as its Base and Button in every colour group.
  QPalette FieldPalette() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // A field palette and the palettes it was made from: made again when either changes
  // (a new desktop theme), never otherwise.
  struct Field {
    qint64 widgetKey = 0;
    qint64 applicationKey = 0;
    QPalette palette;
  };
  std::optional<SystemColour> back_;
  mutable std::array<std::optional<Field>, 2> fields_;  // one per system colour
};

}  // namespace forms

#endif
