#include "terminal.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace k450_cli {
namespace {

#ifdef _WIN32
bool IsTerminal(FILE* stream) { return _isatty(_fileno(stream)) != 0; }

// Windows 10 consoles draw the escape sequences once asked to.
bool EscapesOn() {
  static const bool on = [] {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return GetConsoleMode(output, &mode) != 0 &&
           SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
  }();
  return on;
}
#else
bool IsTerminal(FILE* stream) { return isatty(fileno(stream)) != 0; }
bool EscapesOn() { return true; }
#endif

}  // namespace

bool OutputIsTerminal() { return IsTerminal(stdout); }
bool InputIsTerminal() { return IsTerminal(stdin); }

void ShowProgress(std::string_view text) {
  if (!OutputIsTerminal()) return;
  std::fprintf(stdout, "\r%.*s%s", static_cast<int>(text.size()), text.data(),
               EscapesOn() ? "\x1b[K" : "   ");
  std::fflush(stdout);
}

void ClearProgress() {
  if (!OutputIsTerminal()) return;
  std::fputs(EscapesOn() ? "\r\x1b[K" : "\r                                        \r", stdout);
  std::fflush(stdout);
}

void CursorUp(int lines) {
  if (!OutputIsTerminal() || lines <= 0 || !EscapesOn()) return;
  // Up, and what was below cleared: a narrower table leaves nothing of the wider one.
  std::fprintf(stdout, "\x1b[%dA\r\x1b[J", lines);
}

}  // namespace k450_cli
