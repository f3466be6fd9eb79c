/*
 * Draws a list without typing in a chosen back colour: SetBackColour records the colour and asks
 * for a repaint, and paintEvent then puts the palette from FieldPalette into the style option.
 */
#include "drop_down_list.h"

#include <QApplication>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace forms {

namespace {

// The cache check in FieldPalette compares palette keys, not the colour, so two colours must never
// share a slot: a third one needs its own index here and a longer fields_.
std::size_t SlotOf(SystemColour colour) { return colour == SystemColour::kButtonFace ? 0 : 1; }

}  // namespace

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) { setEditable(false); }

void DropDownList::SetBackColour(SystemColour colour) {
  if (back_ == colour) return;
  back_ = colour;
  update();
}

QPalette DropDownList::FieldPalette() const {
  if (!back_) return palette();
  const qint64 widgetKey = palette().cacheKey();
  const qint64 applicationKey = QApplication::palette().cacheKey();
  std::optional<Field>& field = fields_[SlotOf(*back_)];
  if (!field || field->widgetKey != widgetKey || field->applicationKey != applicationKey) {
    const QColor back = ColourOf(*back_);
    QPalette drawn = palette();
    drawn.setColor(QPalette::Base, back);
    drawn.setColor(QPalette::Button, back);
    field = Field{widgetKey, applicationKey, drawn};
  }
  return field->palette;
}

// What QComboBox draws for a list without typing (and without placeholder text), with
// the field palette in place of the widget's.
void DropDownList::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // Must follow initStyleOption, which fills the option from the widget, palette included, and
  // would overwrite this one.
  option.palette = FieldPalette();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace forms
