// An option button drawn as the platform the window was designed on draws one: a round
// indicator of 13 pixels at the left of its box, a gap of a few pixels, and the caption
// from there to the box's right, both centred in the box's height; the caption laid out
// by LayoutCaption so that it is drawn whole. A click anywhere in the box selects it.
#ifndef PANEL_FORMS_OPTION_BUTTON_H
#define PANEL_FORMS_OPTION_BUTTON_H

#include <QRadioButton>
#include <QRect>
#include <QString>

#include "caption_layout.h"

class QPaintEvent;
class QPoint;
class QWidget;

namespace forms {

class OptionButton : public QRadioButton {
 public:
  static constexpr int kIndicatorPixels = 13;
  static constexpr int kCaptionGapPixels = 4;

  OptionButton(const QString& caption, QWidget* parent);

  // Where in the button its caption is laid out (right of the indicator and its gap), and
  // how it is drawn there now.
  QRect CaptionArea() const;
  const CaptionLayout& Caption() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  mutable CaptionLayoutCache layout_;
};

}  // namespace forms

#endif
