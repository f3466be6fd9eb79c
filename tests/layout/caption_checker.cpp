#include "caption_checker.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <vector>

#include "caption_label.h"
#include "caption_layout.h"
#include "dlg_set_position_layout.h"
#include "k400control_layout.h"
#include "option_button.h"
#include "twips.h"

namespace caption_check {

using caption_ink::InkMap;
using forms::ControlKind;

namespace {

// The bevel of a push button, and the frame's line at the right of a frame's title, in
// pixels of the window: no caption is drawn there.
constexpr int kBevelPixels = 3;
// The share of a caption's ink that may differ between the window and the caption drawn
// unclipped (the same glyphs a fraction of a pixel apart where the style places them).
constexpr double kToleratedShare = 0.04;
// A label stands beside its field when this share of its ink lies in the field's rows (the
// rest: the descenders of "pps" and "pulse", or a caption a little taller than its field).
constexpr double kBesideShare = 0.75;

// The pixels of the screen wholly inside `box` (pixels of the window) at `scale`.
QRect ScreenPixelsIn(QRectF box, double scale) {
  const int left = static_cast<int>(std::ceil(box.left() * scale - 1e-9));
  const int top = static_cast<int>(std::ceil(box.top() * scale - 1e-9));
  const int right = static_cast<int>(std::floor(box.right() * scale + 1e-9));
  const int bottom = static_cast<int>(std::floor(box.bottom() * scale + 1e-9));
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The laid-out caption of a control that draws its own, and where in the control.
struct OwnCaption {
  const forms::CaptionLayout* layout;
  QRect area;
};

std::optional<OwnCaption> OwnCaptionOf(const QWidget* control) {
  if (const auto* label = dynamic_cast<const forms::CaptionLabel*>(control)) {
    return OwnCaption{&label->Caption(), label->CaptionArea()};
  }
  if (const auto* option = dynamic_cast<const forms::OptionButton*>(control)) {
    return OwnCaption{&option->Caption(), option->CaptionArea()};
  }
  return std::nullopt;
}

}  // namespace

std::optional<Window> WindowNamed(const std::string& name) {
  if (name == "K400Control") {
    return Window{forms::K400ControlLayout(),
                  {forms::TwipsToPixels(forms::kK400ControlWidthTwips),
                   forms::TwipsToPixels(forms::kK400ControlHeightTwips)}};
  }
  if (name == "dlgSetPosition") {
    return Window{forms::DlgSetPositionLayout(),
                  {forms::TwipsToPixels(forms::kDlgSetPositionWidthTwips),
                   forms::TwipsToPixels(forms::kDlgSetPositionHeightTwips)}};
  }
  return std::nullopt;
}

bool HasCaption(ControlKind kind) {
  return kind == ControlKind::kFrame || kind == ControlKind::kLabel ||
         kind == ControlKind::kCommandButton || kind == ControlKind::kOptionButton ||
         kind == ControlKind::kPushOption;
}

QString CaptionOf(const QWidget* control) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (const auto* frame = qobject_cast<const QGroupBox*>(control)) return frame->title();
  return {};
}

void SetCaption(QWidget* control, const QString& caption) {
  if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(caption);
  if (auto* label = qobject_cast<QLabel*>(control)) label->setText(caption);
  if (auto* frame = qobject_cast<QGroupBox*>(control)) frame->setTitle(caption);
}

QRect Checker::ShownPart(const forms::ControlDef& row, bool* cutsAtLeft) const {
  const QWidget* control = controls_.value(QString::fromLatin1(row.name));
  QRect part = BoxOf(control);
  *cutsAtLeft = true;
  switch (row.kind) {
    case ControlKind::kLabel:
      *cutsAtLeft = false;  // drawn from the box's left
      break;
    case ControlKind::kOptionButton:
      part.setLeft(part.left() + forms::OptionButton::kIndicatorPixels + 1);
      break;
    case ControlKind::kCommandButton:
    case ControlKind::kPushOption:
      part.adjust(kBevelPixels, kBevelPixels, -kBevelPixels, -kBevelPixels);
      break;
    case ControlKind::kFrame: {
      // The title's band, above what the frame holds, clear of its right line.
      *cutsAtLeft = false;
      int firstTop = part.bottom() + 1;
      for (const QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        firstTop = std::min(firstTop, BoxOf(child).top());
      }
      part.setBottom(firstTop - 1);
      part.setRight(part.right() - kBevelPixels);
      break;
    }
    default:
      break;
  }
  // Controls later in the table are drawn over it.
  bool later = false;
  for (const forms::ControlDef& other : window_.table) {
    if (&other == &row) {
      later = true;
      continue;
    }
    if (!later || qstrcmp(other.frame == nullptr ? "" : other.frame,
                          row.frame == nullptr ? "" : row.frame) != 0) {
      continue;
    }
    const QRect over = BoxOf(controls_.value(QString::fromLatin1(other.name)));
    if (over.intersects(part) && over.left() > part.left()) part.setRight(over.left() - 1);
  }
  return part;
}

InkMap Checker::Unclipped(const forms::ControlDef& row, const QWidget* control,
                          const InkMap& seen) const {
  QPalette black;
  black.setColor(QPalette::WindowText, Qt::black);
  if (const std::optional<OwnCaption> own = OwnCaptionOf(control)) {
    // Room for a caption that runs out of its box.
    const QSize room = window_.size + QSize(200, 100);
    QImage image((QSizeF(room) * scale_).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale_);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(BoxOf(control).topLeft());
    forms::DrawCaption(painter, *control->style(), *own->layout, own->area, black, true,
                       QPalette::WindowText);
    painter.end();
    return InkMap::OnWhite(image);
  }
  const QString caption = CaptionOf(control);
  const QFontMetricsF metrics(control->font());
  const QSizeF room(metrics.horizontalAdvance(caption) + 20, metrics.height() + 20);
  QImage image((room * scale_).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(scale_);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(control->font());
  painter.setPen(Qt::black);
  painter.drawText(QPointF(10, 10 + metrics.ascent()), caption);
  painter.end();
  const InkMap line = InkMap::OnWhite(image);
  const QRect drawn = line.Bounds();
  const QRect where = seen.Bounds();
  if (drawn.isEmpty() || where.isEmpty()) return line.Placed(line.Region(), {-100000, 0});
  // A push button centres its caption; a frame puts its title at the top left of its band.
  const QPoint offset = row.kind == ControlKind::kFrame ? where.topLeft() - drawn.topLeft()
                                                        : where.center() - drawn.center();
  return line.Placed(line.Region().translated(offset), offset);
}

bool Checker::CheckCaption(const forms::ControlDef& row) {
  const QString name = QString::fromLatin1(row.name);
  const QWidget* control = controls_.value(name);
  bool cutsAtLeft = true;
  const QRect shownInWindow = ShownPart(row, &cutsAtLeft);
  const QRect shown = ScreenPixelsIn(QRectF(shownInWindow), scale_);
  // The window's ink where the caption shows, as pixels with the client area at (0, 0).
  const InkMap seen = InkMap::OfRegion(shot_, shown.translated(origin_)).Placed(shown, -origin_);
  const InkMap unclipped = Unclipped(row, control, seen);
  const InkMap expected = unclipped.Placed(shown, {0, 0});

  std::vector<std::string> faults;
  const int outside = unclipped.Count(caption_ink::kFaint) - expected.Count(caption_ink::kFaint);
  if (unclipped.Count() == 0) faults.push_back("the caption drawn alone has no ink");
  if (seen.Count() == 0) faults.push_back("the window shows no ink there");
  if (outside > 0) {
    faults.push_back(std::to_string(outside) +
                     " pixels of the caption lie outside what its box shows");
  }
  const int missing = caption_ink::Unmatched(expected, seen);
  const int extra = caption_ink::Unmatched(seen, expected);
  if (missing > kToleratedShare * expected.Count()) {
    faults.push_back(std::to_string(missing) + " of its " + std::to_string(expected.Count()) +
                     " inked pixels are not in the window");
  }
  if (extra > kToleratedShare * seen.Count()) {
    faults.push_back(std::to_string(extra) + " inked pixels of the window are not the caption's");
  }
  int atEdges = 0;
  for (int y = shown.top(); y <= shown.bottom(); ++y) {
    for (int x = shown.left(); x <= shown.right(); ++x) {
      const bool edge = x == shown.right() || y == shown.top() || y == shown.bottom() ||
                        (cutsAtLeft && x == shown.left());
      if (edge && seen.At({x, y}) >= caption_ink::kFaint) ++atEdges;
    }
  }
  if (atEdges > 0) {
    faults.push_back(std::to_string(atEdges) + " inked pixels touch the edge that cuts it");
  }
  const std::string caption = CaptionOf(control).toStdString();
  if (faults.empty()) {
    std::printf("whole %s \"%s\" (%d inked pixels; %d missing, %d more)\n", row.name,
                caption.c_str(), seen.Count(), missing, extra);
    return true;
  }
  std::string why;
  for (const std::string& fault : faults) why += (why.empty() ? "" : "; ") + fault;
  std::printf("CUT %s \"%s\": %s\nthe window:\n%sdrawn unclipped:\n%s", row.name, caption.c_str(),
              why.c_str(), seen.Picture().c_str(), expected.Picture().c_str());
  return false;
}

bool Checker::CheckBeside(const QString& labelName, const QString& fieldName) {
  const QWidget* label = controls_.value(labelName);
  const QWidget* field = controls_.value(fieldName);
  if (label == nullptr || field == nullptr) {
    std::printf("OFF %s: no label %s or field %s\n", qPrintable(labelName), qPrintable(labelName),
                qPrintable(fieldName));
    return false;
  }
  const QRect shown = ScreenPixelsIn(QRectF(BoxOf(label)), scale_);
  const InkMap seen = InkMap::OfRegion(shot_, shown.translated(origin_)).Placed(shown, -origin_);
  const QRect fieldPixels = ScreenPixelsIn(QRectF(BoxOf(field)), scale_);
  const QRect besideField(shown.left(), fieldPixels.top(), shown.width(), fieldPixels.height());
  const double share = seen.Mass() > 0 ? seen.Mass(besideField) / seen.Mass() : 0;
  const bool beside = share >= kBesideShare;
  std::printf("%s %s: %.0f %% of its ink in the rows %d to %d of %s\n%s", beside ? "beside" : "OFF",
              qPrintable(labelName), share * 100, fieldPixels.top(), fieldPixels.bottom(),
              qPrintable(fieldName), beside ? "" : seen.Picture().c_str());
  return beside;
}

}  // namespace caption_check
