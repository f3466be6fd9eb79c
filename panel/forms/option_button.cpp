/*
 * Draws a radio button itself, while QRadioButton keeps the state. The caption is laid out through
 * a cache in the area right of the indicator. Painting uses that one layout for both the text and
 * its focus frame.
 */
#include "option_button.h"

#include <QPoint>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace forms {

OptionButton::OptionButton(const QString& caption, QWidget* parent)
    : QRadioButton(caption, parent) {}

QRect OptionButton::CaptionArea() const {
  return rect().adjusted(kIndicatorPixels + kCaptionGapPixels, 0, 0, 0);
}

const CaptionLayout& OptionButton::Caption() const {
  return layout_.For(text(), font(), CaptionArea().size(), Qt::AlignVCenter);
}

void OptionButton::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);

  QStyleOptionButton indicator = option;
  // Integer division: a box 20 high puts the indicator at y = 3.
  indicator.rect = QRect(0, (height() - kIndicatorPixels) / 2, kIndicatorPixels, kIndicatorPixels);
  painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, indicator);

  const QRect area = CaptionArea();
  const CaptionLayout& layout = Caption();
  DrawCaption(painter, *style(), layout, area, option.palette, isEnabled(), QPalette::WindowText);

  // Around the caption, where the style shows the keyboard focus at all.
  if (option.state.testFlag(QStyle::State_HasFocus) && !layout.lines.empty()) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    // The layout's bounds start at the area's corner, hence the shift; the intersection keeps the
    // widened frame inside the widget.
    focus.rect = CaptionBounds(layout).translated(area.topLeft()).adjusted(-2, -1, 2, 1) & rect();
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

// QRadioButton itself would take only clicks within the style's own indicator and label.
bool OptionButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

}  // namespace forms
