#include "caption_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <QStringList>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <optional>

namespace forms {

namespace {

constexpr double kStepPoints = 0.5;

// What one line of text takes from the left of its box, in whole pixels: the pen's advance
// or the glyphs' ink, whichever reaches further, and how far right of the box's left the
// text starts so that no ink lies left of the box (a glyph that reaches left of its pen).
struct LineExtent {
  int indent;
  int width;  // from the box's left, the indent included
};

LineExtent ExtentOf(const QFontMetricsF& metrics, const QString& text) {
  const QRectF ink = metrics.boundingRect(text);
  const int indent = static_cast<int>(std::ceil(std::max(0.0, -ink.left())));
  const double reach = std::max(metrics.horizontalAdvance(text), ink.right());
  return {indent, indent + static_cast<int>(std::ceil(reach))};
}

// The lines `text` breaks into at its blanks, each as long as `width` allows; none when a
// word alone is wider.
std::optional<QStringList> BreakLines(const QFontMetricsF& metrics, const QString& text,
                                      int width) {
  QStringList lines;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (!lines.isEmpty()) {
      const QString longer = lines.back() + QLatin1Char(' ') + word;
      if (ExtentOf(metrics, longer).width <= width) {
        lines.back() = longer;
        continue;
      }
    }
    if (ExtentOf(metrics, word).width > width) return std::nullopt;
    lines.append(word);
  }
  return lines;
}

// The lines placed in the box, one below the other at the font's line spacing; `fits`
// tells whether all of them lie inside it.
struct Placed {
  std::vector<CaptionLine> lines;
  bool fits = true;
};

Placed Place(const QFontMetricsF& metrics, const QStringList& lines, QSize box,
             Qt::Alignment vertical) {
  Placed placed;
  const double pitch = metrics.lineSpacing();
  const double block = pitch * static_cast<double>(lines.size() - 1) + metrics.height();
  const double top = vertical.testFlag(Qt::AlignVCenter)
                         ? std::max(0.0, (static_cast<double>(box.height()) - block) / 2)
                         : 0.0;
  const int lineHeight = static_cast<int>(std::ceil(metrics.height()));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const LineExtent extent = ExtentOf(metrics, lines[i]);
    const int y = static_cast<int>(std::floor(top + pitch * static_cast<double>(i)));
    placed.lines.push_back(
        {lines[i], QRect(extent.indent, y, extent.width - extent.indent, lineHeight)});
    if (extent.width > box.width() || static_cast<double>(y) + metrics.height() > box.height()) {
      placed.fits = false;
    }
  }
  return placed;
}

}  // namespace

CaptionLayout LayoutCaption(const QString& text, const QFont& font, QSize box,
                            Qt::Alignment vertical) {
  CaptionLayout layout{font, {}, true};
  if (text.isEmpty()) return layout;
  const double start = font.pointSizeF();
  for (double points = start;; points -= kStepPoints) {
    // A font given in pixels is not shrunk.
    const bool smallest = start <= 0 || points - kStepPoints < kSmallestCaptionPoints;
    if (start > 0) layout.font.setPointSizeF(points);
    const QFontMetricsF metrics(layout.font);
    Placed placed = Place(metrics, {text}, box, vertical);
    if (!placed.fits) {
      if (const std::optional<QStringList> lines = BreakLines(metrics, text, box.width())) {
        Placed broken = Place(metrics, *lines, box, vertical);
        if (broken.fits || smallest) placed = std::move(broken);
      }
    }
    if (placed.fits || smallest) {
      layout.lines = std::move(placed.lines);
      layout.fits = placed.fits;
      return layout;
    }
  }
}

const CaptionLayout& CaptionLayoutCache::For(const QString& text, const QFont& font, QSize box,
                                             Qt::Alignment vertical) {
  if (!layout_ || text != text_ || font != font_ || box != box_ || vertical != vertical_) {
    text_ = text;
    font_ = font;
    box_ = box;
    vertical_ = vertical;
    layout_ = LayoutCaption(text, font, box, vertical);
  }
  return *layout_;
}

void DrawCaption(QPainter& painter, const QStyle& style, const CaptionLayout& layout, QRect area,
                 const QPalette& palette, bool enabled, QPalette::ColorRole role) {
  painter.save();
  painter.setFont(layout.font);
  for (const CaptionLine& line : layout.lines) {
    style.drawItemText(&painter, line.place.translated(area.topLeft()),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                       palette, enabled, line.text, role);
  }
  painter.restore();
}

QRect CaptionBounds(const CaptionLayout& layout) {
  QRect bounds;
  for (const CaptionLine& line : layout.lines) bounds |= line.place;
  return bounds;
}

}  // namespace forms
