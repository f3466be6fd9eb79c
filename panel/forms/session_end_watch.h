// Tells the program when the operator's session is ending without the window being
// closed by the operator: a termination signal (SIGTERM, SIGINT, SIGHUP: a logout, a
// shutdown, Ctrl+C in the terminal that started it) on POSIX systems, and the
// application's last moments before the system ends it (on Windows WM_ENDSESSION)
// everywhere.
#ifndef PANEL_FORMS_SESSION_END_WATCH_H
#define PANEL_FORMS_SESSION_END_WATCH_H

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace forms {

class SessionEndWatch : public QObject {
 public:
  // `ending` runs on the thread of the event loop, from the loop (never from a signal
  // handler), each time an end is asked for; it must be harmless when called again. One
  // watch at a time in a process; its end puts back the signal handling it found. A
  // signal that was ignored when the watch began (nohup) stays ignored.
  explicit SessionEndWatch(std::function<void()> ending, QObject* parent = nullptr);
  ~SessionEndWatch() override;

  SessionEndWatch(const SessionEndWatch&) = delete;
  SessionEndWatch& operator=(const SessionEndWatch&) = delete;

 private:
  void Signalled();

  std::function<void()> ending_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace forms

#endif
