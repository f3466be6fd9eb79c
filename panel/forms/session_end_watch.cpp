#include "session_end_watch.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <stdexcept>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#endif

namespace forms {

#ifndef _WIN32
namespace {

constexpr std::array kEndSignals{SIGTERM, SIGINT, SIGHUP};

// The self-pipe: the handler only writes a byte, which the event loop reads.
int gWakeRead = -1;
int gWakeWrite = -1;
std::array<struct sigaction, kEndSignals.size()> gPrevious{};
std::array<bool, kEndSignals.size()> gInstalled{};

extern "C" void OnEndSignal(int) {
  const int saved = errno;
  const char byte = 1;
  // A full pipe holds a wake-up already.
  [[maybe_unused]] const ssize_t written = write(gWakeWrite, &byte, 1);
  errno = saved;
}

}  // namespace
#endif

SessionEndWatch::SessionEndWatch(std::function<void()> ending, QObject* parent)
    : QObject(parent), ending_(std::move(ending)) {
#ifndef _WIN32
  if (gWakeRead >= 0) throw std::logic_error("one session end watch at a time");
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("no pipe for signals");
  gWakeRead = fds[0];
  gWakeWrite = fds[1];
  notifier_ = new QSocketNotifier(gWakeRead, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Signalled(); });
  for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction previous {};
    if (sigaction(kEndSignals[i], nullptr, &previous) != 0) continue;
    if (previous.sa_handler == SIG_IGN) continue;  // ignored by whoever started us
    gInstalled[i] = sigaction(kEndSignals[i], &action, &gPrevious[i]) == 0;
  }
#endif
  // The application is about to quit without the window having closed: the session ends
  // (on Windows WM_ENDSESSION, the system's shutdown or the user's logoff; under X11 the
  // session manager's last word). Not the session manager's request to save, which comes
  // for a checkpoint too, and on Windows before another program may still cancel the end.
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { ending_(); });
}

SessionEndWatch::~SessionEndWatch() {
#ifndef _WIN32
  for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
    if (gInstalled[i]) sigaction(kEndSignals[i], &gPrevious[i], nullptr);
    gInstalled[i] = false;
  }
  delete notifier_;
  close(gWakeRead);
  close(gWakeWrite);
  gWakeRead = gWakeWrite = -1;
#endif
}

void SessionEndWatch::Signalled() {
#ifndef _WIN32
  char bytes[64];
  while (read(gWakeRead, bytes, sizeof bytes) > 0) {
  }
#endif
  ending_();
}

}  // namespace forms
