/*
 * Holds interrupts by blocking their signals rather than installing handlers, so a signal stays
 * pending until the program asks for it. HoldInterrupts must run first, as it fills the set that
 * AwaitInterrupt waits on. The first signal taken is remembered as an exit status and answers
 * every later call.
 */
#include <signal.h>

#include <cerrno>
#include <cmath>
#include <ctime>

#include "exit_status.h"
#include "interrupts.h"

namespace k450_cli {
namespace {

sigset_t held;
int taken = 0;

bool Ignored(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

int StatusFor(int signal) {
  if (signal == SIGINT) return kInterrupted;
  if (signal == SIGTERM) return kTerminated;
  return 128 + signal;
}

}  // namespace

void HoldInterrupts() {
  sigemptyset(&held);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    if (!Ignored(signal)) sigaddset(&held, signal);
  }
  sigprocmask(SIG_BLOCK, &held, nullptr);
}

int AwaitInterrupt(double seconds) {
  if (taken != 0) return taken;
  if (seconds < 0) seconds = 0;
  const double whole = std::floor(seconds);
  // The wait is split into whole seconds and nanoseconds: 1.5 becomes 1 and 500000000.
  timespec wait{};
  wait.tv_sec = static_cast<time_t>(whole);
  wait.tv_nsec = static_cast<long>((seconds - whole) * 1e9);
  timespec end{};
  clock_gettime(CLOCK_MONOTONIC, &end);
  end.tv_sec += wait.tv_sec;
  end.tv_nsec += wait.tv_nsec;
  // tv_nsec must stay below one second, so the excess is carried over.
  if (end.tv_nsec >= 1000000000L) {
    end.tv_nsec -= 1000000000L;
    ++end.tv_sec;
  }
  for (;;) {
    const int signal = sigtimedwait(&held, nullptr, &wait);
    if (signal > 0) {
      taken = StatusFor(signal);
      return taken;
    }
    // Running out of time also lands here, with EAGAIN, and means no interrupt.
    if (errno != EINTR) return 0;
    // Another signal came first: wait out the rest.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    long long left = (static_cast<long long>(end.tv_sec) - now.tv_sec) * 1000000000LL +
                     (end.tv_nsec - now.tv_nsec);
    if (left <= 0) return 0;
    wait.tv_sec = static_cast<time_t>(left / 1000000000LL);
    wait.tv_nsec = static_cast<long>(left % 1000000000LL);
  }
}

void InterruptHandled() {}

}  // namespace k450_cli
