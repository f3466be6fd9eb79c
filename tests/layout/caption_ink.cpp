/*
 * Turns a picture into a grid of ink values and answers questions about it by pixel coordinates.
 * Both factories pass a region and a background grey to InkAgainst, which fills the row-by-row
 * vector that IndexIn addresses. The vector must keep one entry per pixel of the region, since At,
 * and through it nearly every query, relies on that match.
 */
#include "caption_ink.h"

#include <QColor>
#include <algorithm>
#include <array>
#include <cstddef>

namespace caption_ink {

namespace {

// The pixel must lie inside the region: nothing is checked here. In a region 10 wide with its
// corner at (5, 5), pixel (7, 6) gives 1 * 10 + 2 = 12.
std::size_t IndexIn(QRect region, QPoint pixel) {
  return static_cast<std::size_t>(pixel.y() - region.top()) *
             static_cast<std::size_t>(region.width()) +
         static_cast<std::size_t>(pixel.x() - region.left());
}

std::vector<double> InkAgainst(const QImage& image, QRect region, int background) {
  std::vector<double> ink(static_cast<std::size_t>(std::max(0, region.width())) *
                          static_cast<std::size_t>(std::max(0, region.height())));
  // Guards the division below: a black background, or the 0 that an empty region yields, leaves
  // all ink at zero.
  if (background <= 0) return ink;
  for (int y = region.top(); y <= region.bottom(); ++y) {
    for (int x = region.left(); x <= region.right(); ++x) {
      const int darker = background - qGray(image.pixel(x, y));
      // On a background of 200, grey 50 gives 150 / 200 = 0.75, while grey 230 gives a negative
      // value, clamped to 0.
      ink[IndexIn(region, {x, y})] = std::clamp(static_cast<double>(darker) / background, 0.0, 1.0);
    }
  }
  return ink;
}

}  // namespace

InkMap InkMap::OfRegion(const QImage& image, QRect region) {
  // Clipping first keeps the pixel reads within the image.
  region &= image.rect();
  std::array<int, 256> greys{};
  for (int y = region.top(); y <= region.bottom(); ++y) {
    for (int x = region.left(); x <= region.right(); ++x) {
      ++greys[static_cast<std::size_t>(qGray(image.pixel(x, y)))];
    }
  }
  // On a tie max_element returns the first, so the darkest of the equally common greys wins.
  const int background =
      static_cast<int>(std::max_element(greys.begin(), greys.end()) - greys.begin());
  return InkMap(region, InkAgainst(image, region, background));
}

InkMap InkMap::OnWhite(const QImage& image) {
  return InkMap(image.rect(), InkAgainst(image, image.rect(), 255));
}

InkMap InkMap::Placed(QRect region, QPoint offset) const {
  std::vector<double> ink(static_cast<std::size_t>(std::max(0, region.width())) *
                          static_cast<std::size_t>(std::max(0, region.height())));
  for (int y = region.top(); y <= region.bottom(); ++y) {
    for (int x = region.left(); x <= region.right(); ++x) {
      ink[IndexIn(region, {x, y})] = At(QPoint(x, y) - offset);
    }
  }
  return InkMap(region, std::move(ink));
}

double InkMap::At(QPoint pixel) const {
  return region_.contains(pixel) ? ink_[IndexIn(region_, pixel)] : 0.0;
}

QRect InkMap::Bounds(double least) const {
  QRect bounds;
  for (int y = region_.top(); y <= region_.bottom(); ++y) {
    for (int x = region_.left(); x <= region_.right(); ++x) {
      // Uniting with the initial null rectangle yields just the pixel's own square.
      if (At({x, y}) >= least) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

int InkMap::Count(double least) const {
  return static_cast<int>(
      std::count_if(ink_.begin(), ink_.end(), [least](double ink) { return ink >= least; }));
}

double InkMap::Mass(std::optional<QRect> part) const {
  const QRect area = part ? *part & region_ : region_;
  double mass = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) mass += At({x, y});
  }
  return mass;
}

std::string InkMap::Picture() const {
  std::string picture;
  for (int y = region_.top(); y <= region_.bottom(); ++y) {
    for (int x = region_.left(); x <= region_.right(); ++x) {
      const double ink = At({x, y});
      picture += ink >= kInked ? '#' : ink >= kFaint ? '+' : '.';
    }
    picture += '\n';
  }
  return picture;
}

int Unmatched(const InkMap& inked, const InkMap& other) {
  const QRect region = inked.Region();
  int unmatched = 0;
  for (int y = region.top(); y <= region.bottom(); ++y) {
    for (int x = region.left(); x <= region.right(); ++x) {
      // The check runs one way only; ink found solely in `other` shows up when the arguments are
      // swapped.
      if (inked.At({x, y}) < kInked) continue;
      bool matched = false;
      for (int dy = -1; dy <= 1 && !matched; ++dy) {
        // Neighbours beyond the edge of `other` read as 0, so they need no bounds check.
        for (int dx = -1; dx <= 1 && !matched; ++dx) matched = other.At({x + dx, y + dy}) >= kFaint;
      }
      if (!matched) ++unmatched;
    }
  }
  return unmatched;
}

}  // namespace caption_ink
