#include <windows.h>

#include <atomic>

#include "exit_status.h"
#include "interrupts.h"

namespace k450_cli {
namespace {

// How long a closing console waits for the stop command before Windows ends the program.
constexpr DWORD kCloseGraceMs = 4000;

HANDLE arrived = nullptr;  // set once an interrupt has come
HANDLE handled = nullptr;  // set once the stop command has gone out
std::atomic<int> taken{0};

BOOL WINAPI OnConsoleEvent(DWORD event) {
  const int status = event == CTRL_C_EVENT ? kInterrupted : kTerminated;
  int none = 0;
  taken.compare_exchange_strong(none, status);
  SetEvent(arrived);
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    // The program ends when this returns: give the main thread the time to stop the axes.
    WaitForSingleObject(handled, kCloseGraceMs);
  }
  return TRUE;
}

}  // namespace

void HoldInterrupts() {
  arrived = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  handled = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

int AwaitInterrupt(double seconds) {
  const DWORD ms = seconds <= 0 ? 0 : static_cast<DWORD>(seconds * 1000.0);
  if (arrived == nullptr) {
    // Nothing held: the wait is a pause all the same.
    Sleep(ms);
    return 0;
  }
  if (WaitForSingleObject(arrived, ms) == WAIT_OBJECT_0) return taken.load();
  return 0;
}

void InterruptHandled() {
  if (handled != nullptr) SetEvent(handled);
}

}  // namespace k450_cli
