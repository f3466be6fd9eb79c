/*
 * Builds the help and version texts and picks between them from the program's arguments. Nothing
 * is printed here: the caller gets the text, or nullopt when no argument asks for one. The
 * library's file name and the two failure exit statuses come from the constants in def_usb and
 * forms, so the help follows when those change.
 */
#include "command_line_text.h"

#include <string_view>

#include "def_usb.h"
#include "program.h"

namespace panel {

std::string HelpText() {
  // The compiler joins these pieces into one literal, so STGPANEL_INSTALL_PRIVATE_LIBDIR has to be
  // a string literal itself. It is placed between "/usr/" and "/", and so names a folder relative
  // to /usr.
  std::string text =
      "stgpanel: the operator panel of the K450 stage controller.\n"
      "Usage: stgpanel [OPTION]...\n"
      "Opens the panel's window on the first K450 controller that the transport library\n"
      "lists: pick an axis, set its drive profile, jog or step it or send it to its\n"
      "origin, watch its status and position, stop all motion and preset the position\n"
      "count. On Linux the controller is k450sim, the simulated controller. At start\n"
      "the panel asks the controller who it is and shows its window only when a\n"
      "controller of the K4 series answers; otherwise it shows a message and ends.\n"
      "\n"
      "Options:\n"
      "  -h, --help        show this text and end\n"
      "  --version         show the version and end\n"
      "  -platform NAME    the Qt platform plugin the window opens on (xcb, wayland,\n"
      "                    offscreen)\n"
      "  -display DISPLAY  the X display the window opens on\n"
      "The other options of every Qt program (the Qt documentation of QApplication and\n"
      "QGuiApplication) are taken too.\n"
      "\n"
      "Environment:\n"
      "  STGLINK_DEVICE_ROOT  the root of the device registry, where the controller's\n"
      "                       device is looked for; else $XDG_RUNTIME_DIR/stglink, else\n"
      "                       /tmp/stglink-<uid>\n"
      "  DISPLAY              the X display the window opens on\n"
      "  QT_QPA_PLATFORM      the Qt platform plugin the window opens on\n"
      "\n"
      "Files:\n"
      "  /usr/" STGPANEL_INSTALL_PRIVATE_LIBDIR "/";
  // A constant is no literal and cannot be joined by the compiler, so it is appended at run time,
  // right after the folder's closing slash.
  text.append(def_usb::kLibraryFile)
      .append(
          "\n"
          "                       the transport library, loaded by its file name through\n"
          "                       the program's run path (a panel in a build tree loads\n"
          "                       the one in its own folder)\n"
          "  <root>/in-use        in the device registry's root (above), the claim of the\n"
          "                       controller: while another program holds it, the panel\n"
          "                       says so and ends\n"
          "\n")
      .append("Exit status: 0 after the window is closed, or after a logout, a shutdown or a\n")
      .append("termination signal ended it; ")
      .append(std::to_string(forms::kStartupFailedExitStatus))
      .append(
          " when the start-up ends the program (no\n"
          "controller, no reply, a controller of another series, or the controller in use\n"
          "by another program, each with its message); ")
      .append(std::to_string(def_usb::kBindFailureExitStatus))
      .append(
          " when the library or one of its\n"
          "functions cannot be bound (a message names it and the reason).\n");
  return text;
}

std::string VersionText() { return "stgpanel " STGPANEL_VERSION "\n"; }

std::optional<std::string> AskedText(int argc, const char* const* argv) {
  // Starts at 1 because argv[0] is by convention the program's name.
  for (int i = 1; i < argc; ++i) {
    // The view makes == compare characters; on the bare pointers it would compare addresses.
    const std::string_view argument = argv[i];
    // Only whole arguments match, wherever they stand: "--version --help" gives the version, and
    // "-display -h" gives the help although -h stands in the place of a value.
    if (argument == "-h" || argument == "--help") return HelpText();
    if (argument == "--version") return VersionText();
  }
  // Unknown arguments end up here as well, without a message.
  return std::nullopt;
}

}  // namespace panel
