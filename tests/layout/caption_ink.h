// The ink of a picture, as a reader of the screen sees text: each pixel's ink is how much
// darker it is than the background it lies on, from 0 (the background) to 1 (black on
// white).
#ifndef TESTS_LAYOUT_CAPTION_INK_H
#define TESTS_LAYOUT_CAPTION_INK_H

#include <QImage>
#include <QPoint>
#include <QRect>
#include <optional>
#include <string>
#include <vector>

namespace caption_ink {

// A pixel at least this dark is part of a glyph; one at least kFaint dark shows ink.
inline constexpr double kInked = 0.5;
inline constexpr double kFaint = 0.35;

class InkMap {
 public:
  // The ink of `region` of `image` (its pixels), against the region's commonest grey.
  static InkMap OfRegion(const QImage& image, QRect region);
  // The ink of the whole of `image`, against white.
  static InkMap OnWhite(const QImage& image);

  // This ink moved by `offset`, over `region`: At(p) of the result is At(p - offset).
  InkMap Placed(QRect region, QPoint offset) const;

  QRect Region() const { return region_; }
  // 0 outside the region.
  double At(QPoint pixel) const;
  // The smallest rectangle that holds every pixel with at least `least` ink; empty when
  // there is none.
  QRect Bounds(double least = kInked) const;
  // How many pixels have at least `least` ink.
  int Count(double least = kInked) const;
  // The sum of the ink of the pixels in `part` (all of them by default).
  double Mass(std::optional<QRect> part = std::nullopt) const;
  // The region drawn in characters, one line a row ('#' inked, '+' faint, '.' none), for
  // the report of a failure.
  std::string Picture() const;

 private:
  InkMap(QRect region, std::vector<double> ink) : region_(region), ink_(std::move(ink)) {}

  QRect region_;
  std::vector<double> ink_;  // row by row
};

// The pixels of `inked` (at least kInked) that have no pixel of `other` with at least
// kFaint ink within one pixel around them, counted.
int Unmatched(const InkMap& inked, const InkMap& other);

}  // namespace caption_ink

#endif
