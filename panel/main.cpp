// STGPANEL: the operator panel of the K450 stage controller.
#include <QApplication>

#include "alt_key_filter.h"
#include "k400control.h"
#include "message_boxes.h"
#include "program.h"
#include "session_end_watch.h"
#include "window_owner.h"

#ifndef _WIN32
#include <cstdio>

#include "command_line_text.h"
#endif

int main(int argc, char** argv) {
#ifndef _WIN32
  // Asked for its help or version, the panel says it and opens no window.
  if (const auto text = panel::AskedText(argc, argv)) {
    std::fputs(text->c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
#endif
  QApplication application(argc, argv);
  // The link's failures show in the program's boxes, whichever window is open.
  forms::InstallLinkReports();
  // Alt with a key is the system's, and changes no field.
  const forms::AltKeyFilter altKeys;
  // The owner of the program's windows, never shown: it keeps them off the task bar.
  const forms::WindowOwner owner;
  K400Control window;
  // A start-up that fails has told the operator why; the window is never shown then.
  if (!window.Startup()) return forms::kStartupFailedExitStatus;
  // From here on a logout, a shutdown or a termination signal stops the axes and closes
  // the connection before the program ends, as closing the window does.
  forms::SessionEndWatch sessionEnd([&window] { window.EndSession(); });
  window.show();
  // Where the platform activates a window as it shows it, this is done already; where
  // nothing does (an X display without a window manager), the window takes the keyboard
  // all the same.
  window.activateWindow();
  return QApplication::exec();
}
