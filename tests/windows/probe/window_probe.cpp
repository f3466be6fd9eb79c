// Reads, as Windows keeps them, what a window of another program is: its frame (the styles
// of its frame and title bar), whether the task bar lists it, and its client size.
// usage: window_probe.exe TITLE
// Prints one line: "client WxH; <word>..." with the words resizable, minimise-box,
// maximise-box, close-box, caption, in-task-bar for what the window has.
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
  // The task bar lists a top-level window that asks for it, or one that no other window
  // owns and that is not a tool window.
  const bool owned = GetWindow(window, GW_OWNER) != nullptr;
  if ((extended & WS_EX_APPWINDOW) != 0 || (!owned && (extended & WS_EX_TOOLWINDOW) == 0)) {
    words += " in-task-bar";
  }
  std::printf("client %ldx%ld;%s\n", client.right - client.left, client.bottom - client.top,
              words.c_str());
  return 0;
}
