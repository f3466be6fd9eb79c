/*
 * Paints a label's caption from a cached layout in place of QLabel's own drawing.
 */
#include "caption_label.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace forms {

CaptionLabel::CaptionLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

const CaptionLayout& CaptionLabel::Caption() const {
  return layout_.For(text(), font(), CaptionArea().size(), Qt::AlignTop);
}

void CaptionLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  QStyleOption option;
  option.initFrom(this);
  // Palette and enabled state are read at each paint, so changing them needs no new layout.
  DrawCaption(painter, *style(), Caption(), CaptionArea(), option.palette, isEnabled(),
              foregroundRole());
}

}  // namespace forms
