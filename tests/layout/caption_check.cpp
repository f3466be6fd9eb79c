// Reads a screenshot of one of the panel's windows and tells, for every caption of the
// window (labels, frames' titles, option buttons, push buttons), whether it is drawn whole:
// the caption drawn unclipped in the control's font, on this platform at this scale, lies
// inside the part of its box that shows it, and the window's pixels there hold the same
// ink (nothing missing, nothing more); no ink touches an edge where the box cuts what is
// drawn. Where the control draws the caption itself (labels, option buttons), the unclipped
// caption is drawn as the control lays it out, at its place; elsewhere (push buttons,
// frames) as one line, put where the window's ink of it lies. Also tells whether a label
// lies beside its field: the middle of its ink within the field's rows.
//
// usage: caption_check WINDOW SHOT LEFT TOP [NAME=CAPTION]... [LABEL@FIELD]...
//   WINDOW: K400Control or dlgSetPosition; SHOT: a PNG that holds the window's client area
//   with its top left at LEFT, TOP (pixels of the screen); NAME=CAPTION: the caption the
//   control shows now where it is not the one of the window's definition.
// Prints one line a caption or label ("whole NAME", "CUT NAME: why", "beside LABEL",
// "OFF LABEL: why"), the ink of each failure, and ends with status 0 when all held, 1 when
// one did not, 2 on bad arguments. Run it on the platform and at the scale of the window
// (QT_QPA_PLATFORM, QT_SCALE_FACTOR, the Wine prefix), so that its fonts are the window's.
#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "caption_ink.h"
#include "caption_label.h"
#include "caption_layout.h"
#include "control_table.h"
#include "dialog_font.h"
#include "dlg_set_position_layout.h"
#include "k400control_layout.h"
#include "option_button.h"
#include "twips.h"

namespace {

using caption_ink::InkMap;
using forms::ControlKind;

// The bevel of a push button, and the frame's line at the right of a frame's title, in
// pixels of the window: no caption is drawn there.
constexpr int kBevelPixels = 3;
// The share of a caption's ink that may differ between the window and the caption drawn
// unclipped (the same glyphs a fraction of a pixel apart where the style places them).
constexpr double kToleratedShare = 0.04;
// A label stands beside its field when this share of its ink lies in the field's rows (the
// rest: the descenders of "pps" and "pulse", or a caption a little taller than its field).
constexpr double kBesideShare = 0.75;

struct Window {
  std::span<const forms::ControlDef> table;
  QSize size;  // client, in pixels of the window
};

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

  bool CheckCaption(const forms::ControlDef& row);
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
  InkMap Unclipped(const forms::ControlDef& row, const QWidget* control, const InkMap& seen) const;

  const Window& window_;
  QWidget& client_;
  const QHash<QString, QWidget*>& controls_;
  const QImage& shot_;
  QPoint origin_;
  double scale_;
};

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

}  // namespace

int main(int argc, char** argv) {
  const QApplication application(argc, argv);
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() < 5) {
    std::fprintf(stderr,
                 "usage: caption_check WINDOW SHOT LEFT TOP [NAME=CAPTION]... [LABEL@FIELD]...\n");
    return 2;
  }
  const std::optional<Window> window = WindowNamed(arguments[1].toStdString());
  const QImage shot = QImage(arguments[2]).convertToFormat(QImage::Format_RGB32);
  bool leftRead = false;
  bool topRead = false;
  const QPoint origin(arguments[3].toInt(&leftRead), arguments[4].toInt(&topRead));
  if (!window || shot.isNull() || !leftRead || !topRead) {
    std::fprintf(stderr, "caption_check: no window %s, or no picture %s, or no place %s %s\n",
                 qPrintable(arguments[1]), qPrintable(arguments[2]), qPrintable(arguments[3]),
                 qPrintable(arguments[4]));
    return 2;
  }
  const double scale = application.primaryScreen()->devicePixelRatio();
  const QSize client = (QSizeF(window->size) * scale).toSize();
  if (origin.x() < 0 || origin.y() < 0 || origin.x() + client.width() > shot.width() ||
      origin.y() + client.height() > shot.height()) {
    std::fprintf(stderr, "caption_check: %s (%dx%d) holds no client area of %dx%d at %d,%d\n",
                 qPrintable(arguments[2]), shot.width(), shot.height(), client.width(),
                 client.height(), origin.x(), origin.y());
    return 2;
  }

  // The window's controls as its definition makes them, in its font.
  QWidget clientArea;
  forms::SetDialogFont(&clientArea);
  clientArea.setFixedSize(window->size);
  const QHash<QString, QWidget*> controls = forms::BuildControls(&clientArea, window->table);
  std::vector<std::pair<QString, QString>> besides;
  for (qsizetype i = 5; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    const qsizetype equals = argument.indexOf(QLatin1Char('='));
    const qsizetype at = argument.indexOf(QLatin1Char('@'));
    if (equals > 0 && controls.contains(argument.left(equals))) {
      SetCaption(controls.value(argument.left(equals)), argument.mid(equals + 1));
    } else if (at > 0) {
      besides.emplace_back(argument.left(at), argument.mid(at + 1));
    } else {
      std::fprintf(stderr, "caption_check: %s is neither NAME=CAPTION nor LABEL@FIELD\n",
                   qPrintable(argument));
      return 2;
    }
  }

  Checker checker(*window, clientArea, controls, shot, origin, scale);
  bool held = true;
  for (const forms::ControlDef& row : window->table) {
    if (HasCaption(row.kind) &&
        !CaptionOf(controls.value(QString::fromLatin1(row.name))).isEmpty()) {
      held = checker.CheckCaption(row) && held;
    }
  }
  for (const auto& [label, field] : besides) held = checker.CheckBeside(label, field) && held;
  return held ? 0 : 1;
}
