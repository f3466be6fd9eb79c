// Reads, as Windows keeps them, what a window of another program is: its frame (the styles
// of its frame and title bar), whether it is a tool window, whether the task bar and
// Alt+Tab list it, whether it is the active window, and its client size.
// usage: window_probe.exe TITLE
// Prints one line: "client WxH; <word>..." with the words resizable, minimise-box,
// maximise-box, close-box, caption, tool-window, in-task-bar, in-alt-tab, active for what
// the window has.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_probe.exe TITLE\n");
    return 2;
  }
  const HWND window = FindWindowA(nullptr, argv[1]);
  if (window == nullptr) {
    std::fprintf(stderr, "window_probe: no window \"%s\"\n", argv[1]);
    return 1;
  }
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
  const auto extended = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE));
  RECT client{};
  GetClientRect(window, &client);
  std::string words;
  if ((style & WS_THICKFRAME) != 0) words += " resizable";
  if ((style & WS_MINIMIZEBOX) != 0) words += " minimise-box";
  if ((style & WS_MAXIMIZEBOX) != 0) words += " maximise-box";
  if ((style & WS_SYSMENU) != 0) words += " close-box";
  if ((style & WS_CAPTION) == WS_CAPTION) words += " caption";
  const bool tool = (extended & WS_EX_TOOLWINDOW) != 0;
  if (tool) words += " tool-window";
  // The task bar lists a top-level window that asks for it, or one that no other window
  // owns and that is not a tool window.
  const bool owned = GetWindow(window, GW_OWNER) != nullptr;
  if ((extended & WS_EX_APPWINDOW) != 0 || (!owned && !tool)) words += " in-task-bar";
  // Alt+Tab lists one window for each root owner: the last active of the windows it owns
  // (or the root owner itself), unless that is a tool window.
  const HWND root = GetAncestor(window, GA_ROOTOWNER);
  if (GetLastActivePopup(root) == window && IsWindowVisible(window) != FALSE && !tool) {
    words += " in-alt-tab";
  }
  if (GetForegroundWindow() == window) words += " active";
  std::printf("client %ldx%ld;%s\n", client.right - client.left, client.bottom - client.top,
              words.c_str());
  return 0;
}
