// What caption_check tells of a screenshot of one of the panel's windows (see
// caption_check.cpp): whether each caption is drawn whole, and whether a label lies beside
// its field.
#ifndef TESTS_LAYOUT_CAPTION_CHECKER_H
#define TESTS_LAYOUT_CAPTION_CHECKER_H

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>
#include <span>
#include <string>

#include "caption_ink.h"
#include "control_table.h"

namespace caption_check {

struct Window {
  std::span<const forms::ControlDef> table;
  QSize size;  // client, in pixels of the window
};

// The window of that name (K400Control, dlgSetPosition), as its definition makes it.
std::optional<Window> WindowNamed(const std::string& name);

// Whether a control of that kind carries a caption; its caption now; a new one for it.
bool HasCaption(forms::ControlKind kind);
QString CaptionOf(const QWidget* control);
void SetCaption(QWidget* control, const QString& caption);

// Reads `shot`, which holds the window's client area with its top left at `origin`
// (pixels of the screen, at `scale` to the window's pixels), against the window's controls
// as its definition makes them on `client`; prints what it finds.
class Checker {
 public:
  Checker(const Window& window, QWidget& client, const QHash<QString, QWidget*>& controls,
          const QImage& shot, QPoint origin, double scale)
      : window_(window),
        client_(client),
        controls_(controls),
        shot_(shot),
        origin_(origin),
        scale_(scale) {}

  // Whether the caption of the control of `row` is drawn whole.
  bool CheckCaption(const forms::ControlDef& row);
  // Whether the label's ink lies beside the field: kBesideShare of it in the field's rows.
  bool CheckBeside(const QString& labelName, const QString& fieldName);

 private:
  QRect BoxOf(const QWidget* control) const {
    return QRect(control->mapTo(&client_, QPoint(0, 0)), control->size());
  }
  // Where the caption of `row` can be seen: its box less what the control draws there
  // besides the caption and less what later controls cover; and whether the box cuts what
  // is drawn at the left of that part.
  QRect ShownPart(const forms::ControlDef& row, bool* cutsAtLeft) const;
  // The caption drawn unclipped, black on white, as pixels of the screen with the window's
  // client area at (0, 0); for a control that does not lay out its own caption, one line
  // put where `seen` (the window's ink) lies.
  caption_ink::InkMap Unclipped(const forms::ControlDef& row, const QWidget* control,
                                const caption_ink::InkMap& seen) const;

  const Window& window_;
  QWidget& client_;
  const QHash<QString, QWidget*>& controls_;
  const QImage& shot_;
  QPoint origin_;
  double scale_;
};

}  // namespace caption_check

#endif
