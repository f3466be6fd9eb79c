// The program's windows and their one hidden owner. A window that another one owns opens
// active, has no task-bar button and is listed by Alt+Tab (on Windows; elsewhere it is
// transient for the owner, which keeps it off task bars too). The owner is never shown.
// A tool window, the toolkit's other way to keep a window off the task bar, opens without
// the keyboard and is left out of Alt+Tab.
#ifndef PANEL_FORMS_WINDOW_OWNER_H
#define PANEL_FORMS_WINDOW_OWNER_H

#include <QWindow>

class QWidget;

namespace forms {

// The owner of the windows made while it lives (one at a time). Make it before the first
// window and let it go after the last.
class WindowOwner {
 public:
  WindowOwner();
  ~WindowOwner();
  WindowOwner(const WindowOwner&) = delete;
  WindowOwner& operator=(const WindowOwner&) = delete;

  // The owner that lives, or null.
  static QWindow* Current();

 private:
  QWindow window_;
};

// Gives `window` a fixed dialog frame with only the close box, owned by the owner that lives
// when it is shown (unowned when there is none).
void SetOwnedDialogFrame(QWidget* window);

}  // namespace forms

#endif
