// One sample of a start-up, run in a fresh process by the start-up benchmark:
//   startup_probe panel     the panel's main window: constructed, started against the
//                           controller, shown
//   startup_probe window    the same window constructed and shown without its start-up:
//                           no library, no driver, no identity exchange
//   startup_probe controls  the floor: a window of the same frame, caption, font and size
//                           with the same 31 controls made from the same layout table, the
//                           list's entries and its first chosen, and nothing else (no
//                           groups, handlers, timer or start-up)
//   startup_probe empty     a minimal Qt Widgets program: an empty window of the same size
//   startup_probe label     the same window with one caption: what showing any text costs
// When the window is exposed on screen the probe writes one byte to file descriptor 3 and
// ends. Exit status 0 on success, 1 when the start-up refused, 2 on a usage error, 3 when
// the window was not exposed within 20 s.
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <string_view>

#include "control_table.h"
#include "k400control.h"
#include "k400control_frame.h"
#include "message_boxes.h"

namespace {

constexpr int kReadyFd = 3;
constexpr qint64 kExposeBoundMs = 20000;

// The main window's controls as its layout table makes them, on a window of its frame,
// caption, font and size, with the entries of its list and the first chosen.
std::unique_ptr<QWidget> SameControls() {
  auto window = std::make_unique<QWidget>();
  const QHash<QString, QWidget*> controls = forms::BuildK400ControlFrame(window.get());
  forms::ControlNamed<QComboBox>(controls, QStringLiteral("cmbOrg"))->setCurrentIndex(0);
  return window;
}

bool WaitUntilExposed(QWidget& window) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (elapsed.elapsed() < kExposeBoundMs) {
    if (window.windowHandle() != nullptr && window.windowHandle()->isExposed()) return true;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string_view mode = argv[1];
  if (mode != "panel" && mode != "window" && mode != "controls" && mode != "empty" &&
      mode != "label") {
    return 2;
  }
  QApplication application(argc, argv);
  std::unique_ptr<QWidget> window;
  if (mode == "panel") {
    forms::InstallLinkReports();  // as the program's main does
    auto control = std::make_unique<K400Control>();
    if (!control->Startup()) return 1;
    window = std::move(control);
  } else if (mode == "window") {
    window = std::make_unique<K400Control>();
  } else if (mode == "controls") {
    window = SameControls();
  } else {
    window = std::make_unique<QWidget>();
    window->setFixedSize(450, 256);
    if (mode == "label") new QLabel(QStringLiteral("K450Controller sample program"), window.get());
  }
  window->show();
  if (!WaitUntilExposed(*window)) return 3;
  const char ready = 'x';
  return write(kReadyFd, &ready, 1) == 1 ? 0 : 2;
}
