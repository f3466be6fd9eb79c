// A label drawn as the platform the window was designed on draws one: its caption from the
// top left of its box, never centred in it, and laid out by LayoutCaption so that it is
// drawn whole.
#ifndef PANEL_FORMS_CAPTION_LABEL_H
#define PANEL_FORMS_CAPTION_LABEL_H

#include <QLabel>
#include <QRect>
#include <QString>

#include "caption_layout.h"

class QPaintEvent;
class QWidget;

namespace forms {

class CaptionLabel : public QLabel {
 public:
  CaptionLabel(const QString& caption, QWidget* parent);

  // Where in the label its caption is laid out, and how it is drawn there now.
  QRect CaptionArea() const { return contentsRect(); }
  const CaptionLayout& Caption() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  mutable CaptionLayoutCache layout_;
};

}  // namespace forms

#endif
