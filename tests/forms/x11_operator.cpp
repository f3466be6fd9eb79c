// x11_operator: does what an operator does to an X11 window, through the XTEST extension,
// so that the program sees real pointer and key events from the server; and reads the
// clipboard the program has filled. Works without a window manager.
//
//   x11_operator click WINDOW X Y   moves the pointer to (X, Y) of WINDOW's client area
//                                   and clicks the left button
//   x11_operator type TEXT          types the printable ASCII characters of TEXT
//   x11_operator key [ctrl+]NAME    presses and releases one key by its keysym name
//                                   (Return, Escape, a, c, ...), Control held with ctrl+
//   x11_operator clipboard          prints the text of the CLIPBOARD selection
//
// Exits 0 on success, 1 when the action failed (no such window, no clipboard text within
// the bound), 2 on a usage or display error.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr auto kClipboardBound = std::chrono::seconds(10);

int Usage(const char* program) {
  std::fprintf(stderr, "usage: %s click WINDOW X Y | type TEXT | key [ctrl+]KEYSYM | clipboard\n",
               program);
  return 2;
}

bool ParseNumber(const char* text, unsigned long& value) {
  errno = 0;
  char* end = nullptr;
  value = std::strtoul(text, &end, 0);
  return errno == 0 && end != text && *end == '\0';
}

// Presses (or releases) the key that gives `keysym`, with Shift where the keysym sits on
// the shifted level of its key. False when no key of the keyboard gives it.
bool PressKeysym(Display* display, KeySym keysym, bool withControl) {
  const KeyCode code = XKeysymToKeycode(display, keysym);
  if (code == 0) return false;
  const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != keysym &&
                       XkbKeycodeToKeysym(display, code, 0, 1) == keysym;
  const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
  const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
  if (withControl) XTestFakeKeyEvent(display, control, True, CurrentTime);
  if (shifted) XTestFakeKeyEvent(display, shift, True, CurrentTime);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  if (shifted) XTestFakeKeyEvent(display, shift, False, CurrentTime);
  if (withControl) XTestFakeKeyEvent(display, control, False, CurrentTime);
  XSync(display, False);
  return true;
}

int Click(Display* display, const char* windowText, const char* xText, const char* yText) {
  unsigned long id = 0, x = 0, y = 0;
  if (!ParseNumber(windowText, id) || !ParseNumber(xText, x) || !ParseNumber(yText, y)) return 2;
  int rootX = 0, rootY = 0;
  Window child = 0;
  if (XTranslateCoordinates(display, static_cast<Window>(id), DefaultRootWindow(display),
                            static_cast<int>(x), static_cast<int>(y), &rootX, &rootY,
                            &child) == 0) {
    std::fprintf(stderr, "x11_operator: window %s is not on the screen\n", windowText);
    return 1;
  }
  XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XSync(display, False);
  return 0;
}

int Type(Display* display, std::string_view text) {
  for (const char c : text) {
    // Latin-1 keysyms are the characters' own codes.
    const auto keysym = static_cast<KeySym>(static_cast<unsigned char>(c));
    if (c < ' ' || c > '~' || !PressKeysym(display, keysym, false)) {
      std::fprintf(stderr, "x11_operator: cannot type character %d\n", c);
      return 1;
    }
  }
  return 0;
}

int Key(Display* display, std::string_view spec) {
  constexpr std::string_view kControl = "ctrl+";
  const bool withControl = spec.starts_with(kControl);
  if (withControl) spec.remove_prefix(kControl.size());
  const KeySym keysym = XStringToKeysym(std::string(spec).c_str());
  if (keysym == NoSymbol || !PressKeysym(display, keysym, withControl)) {
    std::fprintf(stderr, "x11_operator: no key %.*s\n", static_cast<int>(spec.size()), spec.data());
    return 1;
  }
  return 0;
}

// Waits for an event of `type` on the connection, within the deadline.
bool NextEvent(Display* display, int type, XEvent& event,
               std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    while (XPending(display) > 0) {
      XNextEvent(display, &event);
      if (event.type == type) return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd entry{ConnectionNumber(display), POLLIN, 0};
    poll(&entry, 1, static_cast<int>(left.count()));
  }
}

int Clipboard(Display* display) {
  const Window own = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom property = XInternAtom(display, "X11_OPERATOR_CLIPBOARD", False);
  if (XGetSelectionOwner(display, clipboard) == None) {
    std::fprintf(stderr, "x11_operator: nobody holds the clipboard\n");
    return 1;
  }
  XConvertSelection(display, clipboard, utf8, property, own, CurrentTime);
  XFlush(display);
  XEvent event{};
  if (!NextEvent(display, SelectionNotify, event,
                 std::chrono::steady_clock::now() + kClipboardBound) ||
      event.xselection.property == None) {
    std::fprintf(stderr, "x11_operator: the clipboard gave no text\n");
    return 1;
  }
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, own, property, 0, 1 << 16, True, AnyPropertyType, &type, &format,
                         &count, &after, &data) != Success ||
      format != 8) {
    if (data != nullptr) XFree(data);
    std::fprintf(stderr, "x11_operator: the clipboard's text could not be read\n");
    return 1;
  }
  std::fwrite(data, 1, count, stdout);
  std::fputc('\n', stdout);
  XFree(data);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage(argv[0]);
  const std::string_view action = argv[1];
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x11_operator: cannot open the display\n");
    return 2;
  }
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor) == 0) {
    std::fprintf(stderr, "x11_operator: the display has no XTEST extension\n");
    XCloseDisplay(display);
    return 2;
  }
  int status = 2;
  if (action == "click" && argc == 5) {
    status = Click(display, argv[2], argv[3], argv[4]);
  } else if (action == "type" && argc == 3) {
    status = Type(display, argv[2]);
  } else if (action == "key" && argc == 3) {
    status = Key(display, argv[2]);
  } else if (action == "clipboard" && argc == 2) {
    status = Clipboard(display);
  } else {
    status = Usage(argv[0]);
  }
  XCloseDisplay(display);
  return status;
}
