/*
 * Turns a library result into what the user and the calling shell see: one line on standard error
 * and an exit status. ReportFailure joins the caller's words, the library's text and the matching
 * advice, then returns the status from ExitStatusFor, so a command can return its result directly.
 * ReportUsage does the same for command-line mistakes, which have no library result, and always
 * gives kUsage.
 */
#include "exit_status.h"

#include <cstdio>
#include <string>

#include "k450.h"
#include "library_text.h"

namespace k450_cli {
namespace {

// What the user can do about each failure.
const char* Advice(std::int32_t result) {
  switch (result) {
    case K450_E_LIBRARY:
      return "install STGLINK (libstglink.so, or STGLINK.DLL beside k450.exe) and try again";
    case K450_E_NO_CONTROLLER:
      return "connect the controller, switch it on and try again";
    case K450_E_NOT_K4:
      return "connect a K450 (K4 series) controller and try again";
    case K450_E_IN_USE:
      return "close the panel or the other program that holds the controller, then try again";
    case K450_E_SEND:
      return "check the controller's cable and power, then try again";
    case K450_E_NO_REPLY:
      return "check that the controller is on and connected, then try again";
    case K450_E_ARGUMENT:
    case K450_E_BUFFER:
      return "see 'k450 --help'";
    case K450_E_LIMIT:
      return "move the axis back the other way ('k450 status' shows which limit)";
    case K450_E_NOT_STARTED:
      return "check the axis with 'k450 status': it may stand on a limit, have no stage or "
             "not be selectable";
    case K450_E_TIMEOUT:
      return "give a longer --timeout if the move needs it";
    case K450_E_CANCELLED:
      return "start the move again if it is still wanted";
    // Results without a case of their own still get advice, so the line never ends after its
    // semicolon.
    default:
      return "try again";
  }
}

}  // namespace

int ExitStatusFor(std::int32_t result) {
  switch (result) {
    case K450_OK:
      return kSuccess;
    case K450_E_LIBRARY:
      return kLibraryNotBound;
    case K450_E_NO_CONTROLLER:
    case K450_E_NOT_K4:
      return kNoController;
    case K450_E_IN_USE:
      return kInUse;
    case K450_E_NO_REPLY:
      return kNoReply;
    case K450_E_ARGUMENT:
      return kUsage;
    case K450_E_LIMIT:
      return kLimit;
    case K450_E_NOT_STARTED:
      return kNotStarted;
    case K450_E_TIMEOUT:
      return kTimeout;
    // K450_E_SEND, K450_E_BUFFER and K450_E_CANCELLED have advice of their own above but share
    // this general status.
    default:
      return kOtherFailure;
  }
}

int ReportFailure(std::string_view command, std::string_view what, std::int32_t result) {
  // The detail first: any call, the result's text among them, clears it.
  const std::string detail = LastDetail();
  std::string line =
      "k450 " + std::string(command) + ": " + std::string(what) + ": " + ResultText(result);
  // The parentheses appear only when there is a detail to put in them.
  if (!detail.empty()) line += " (" + detail + ")";
  line += "; ";
  line += Advice(result);
  std::fprintf(stderr, "%s\n", line.c_str());
  return ExitStatusFor(result);
}

int ReportUsage(std::string_view command, std::string_view problem) {
  // An empty command stands for k450 itself, so the hint reads 'k450 --help' rather than naming a
  // subcommand.
  const std::string name = command.empty() ? "k450" : "k450 " + std::string(command);
  // A string_view need not end in a null character, so the problem is printed by its length.
  std::fprintf(stderr, "%s: %.*s; see '%s --help'\n", name.c_str(),
               static_cast<int>(problem.size()), problem.data(), name.c_str());
  return kUsage;
}

}  // namespace k450_cli
