// How a caption is placed in its box so that it is drawn whole: in the control's font on
// one line when that fits; else broken at its blanks into lines that fit, as the
// platform's labels and option buttons break theirs; and when neither fits, in the
// largest smaller size (half a point less each time) that does. A caption fits when the
// pen's advance and the ink of every glyph stay inside the box.
#ifndef PANEL_FORMS_CAPTION_LAYOUT_H
#define PANEL_FORMS_CAPTION_LAYOUT_H

#include <QFont>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>
#include <optional>
#include <vector>

class QPainter;
class QStyle;

namespace forms {

// The smallest size a caption is shrunk to; one that does not fit even so is drawn at
// this size, broken at its blanks, and cut by its box.
inline constexpr double kSmallestCaptionPoints = 6.0;

struct CaptionLine {
  QString text;
  QRect place;  // in the box: where the line's text is drawn from its top left
};

struct CaptionLayout {
  QFont font;
  std::vector<CaptionLine> lines;
  bool fits = false;  // false only when even the smallest size does not fit
};

// Lays `text` out in a box of `box` pixels, from the box's left, at its top or centred in
// its height (`vertical`: Qt::AlignTop or Qt::AlignVCenter).
CaptionLayout LayoutCaption(const QString& text, const QFont& font, QSize box,
                            Qt::Alignment vertical);

// The layout of one control's caption, made anew only when its text, font or box changes.
class CaptionLayoutCache {
 public:
  const CaptionLayout& For(const QString& text, const QFont& font, QSize box,
                           Qt::Alignment vertical);

 private:
  QString text_;
  QFont font_;
  QSize box_;
  Qt::Alignment vertical_;
  std::optional<CaptionLayout> layout_;
};

// Draws the lines of `layout` in `area` (the box the layout was made for, where it lies on
// the painter) with the style's text drawing: the palette's `role`, and the style's look
// of disabled text when `enabled` is false.
void DrawCaption(QPainter& painter, const QStyle& style, const CaptionLayout& layout, QRect area,
                 const QPalette& palette, bool enabled, QPalette::ColorRole role);

// The smallest rectangle in the box that holds every line of `layout`; empty when it has
// none.
QRect CaptionBounds(const CaptionLayout& layout);

}  // namespace forms

#endif
