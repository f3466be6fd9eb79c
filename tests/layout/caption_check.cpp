// Reads a screenshot of one of the panel's windows and tells, for every caption of the
// window (labels, frames' titles, option buttons, push buttons), whether it is drawn whole:
// the caption drawn unclipped in the control's font, on this platform at this scale, lies
// inside the part of its box that shows it, and the window's pixels there hold the same
// ink (nothing missing, nothing more); no ink touches an edge where the box cuts what is
// drawn. Where the control draws the caption itself (labels, option buttons), the unclipped
// caption is drawn as the control lays it out, at its place; elsewhere (push buttons,
// frames) as one line, put where the window's ink of it lies. Also tells whether a label
// lies beside its field: three quarters of its ink or more in the field's rows.
//
// usage: caption_check WINDOW SHOT LEFT TOP [NAME=CAPTION]... [LABEL@FIELD]...
//   WINDOW: K400Control or dlgSetPosition; SHOT: a PNG that holds the window's client area
//   with its top left at LEFT, TOP (pixels of the screen); NAME=CAPTION: the caption the
//   control shows now where it is not the one of the window's definition.
// Prints one line a caption or label ("whole NAME", "CUT NAME: why", "beside LABEL",
// "OFF LABEL: why"), the ink of each failure, and ends with status 0 when all held, 1 when
// one did not, 2 on bad arguments. Run it on the platform and at the scale of the window
// (QT_QPA_PLATFORM, QT_SCALE_FACTOR, the Wine prefix), so that its fonts are the window's.
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "caption_checker.h"
#include "control_table.h"
#include "dialog_font.h"

using caption_check::Checker;

int main(int argc, char** argv) {
  const QApplication application(argc, argv);
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() < 5) {
    std::fprintf(stderr,
                 "usage: caption_check WINDOW SHOT LEFT TOP [NAME=CAPTION]... [LABEL@FIELD]...\n");
    return 2;
  }
  const std::optional<caption_check::Window> window =
      caption_check::WindowNamed(arguments[1].toStdString());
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
      caption_check::SetCaption(controls.value(argument.left(equals)), argument.mid(equals + 1));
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
    if (caption_check::HasCaption(row.kind) &&
        !caption_check::CaptionOf(controls.value(QString::fromLatin1(row.name))).isEmpty()) {
      held = checker.CheckCaption(row) && held;
    }
  }
  for (const auto& [label, field] : besides) held = checker.CheckBeside(label, field) && held;
  return held ? 0 : 1;
}
