// STGPANEL: the operator panel of the K450 stage controller.
#include <QApplication>

#include "k400control.h"
#include "message_boxes.h"
#include "program.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // The link's failures show in the program's boxes, whichever window is open.
  forms::InstallLinkReports();
  K400Control window;
  // A start-up that fails has told the operator why; the window is never shown then.
  if (!window.Startup()) return forms::kStartupFailedExitStatus;
  window.show();
  return QApplication::exec();
}
