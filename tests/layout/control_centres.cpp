// Prints where every control of the panel's windows lies, as the layout tables place it:
// one line a control, "WINDOW NAME X Y LEFT TOP WIDTH HEIGHT", in pixels of the window's
// client area, X and Y its centre. The real-window scripts click and crop by these places
// instead of keeping copies of the tables.
#include <QApplication>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdio>
#include <span>

#include "control_table.h"
#include "dlg_set_position_layout.h"
#include "k400control_layout.h"

namespace {

void PrintPlaces(const char* window, std::span<const forms::ControlDef> table) {
  QWidget client;
  const QHash<QString, QWidget*> controls = forms::BuildControls(&client, table);
  for (const forms::ControlDef& row : table) {
    const QWidget* control = controls.value(QString::fromLatin1(row.name));
    const QRect place(control->mapTo(&client, QPoint(0, 0)), control->size());
    std::printf("%s %s %d %d %d %d %d %d\n", window, row.name, place.center().x(),
                place.center().y(), place.left(), place.top(), place.width(), place.height());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing is shown: the places come from the tables, not from a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QApplication application(argc, argv);
  PrintPlaces("K400Control", forms::K400ControlLayout());
  PrintPlaces("dlgSetPosition", forms::DlgSetPositionLayout());
  return 0;
}
