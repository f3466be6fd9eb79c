/*
 * Builds the --help text of the Linux simulator from fixed blocks of prose and one part worked out
 * at run time, the folder in which the device lies. K450simHelp joins that part to the closing
 * block and hands everything to HelpText together with kLinux.
 */
#include "k450sim_help.h"

#include "device_class.h"
#include "device_registry.h"
#include "help.h"

namespace sim {

namespace {

constexpr const char* kOpening =
    "k450sim: the simulated K450 on Linux.\n"
    "Usage: k450sim [OPTION]...\n"
    "Stands in for a K450 stage controller on USB: publishes its device and answers\n"
    "the command lines that arrive on it until SIGINT or SIGTERM.\n";

constexpr const char* kFaultNote =
    "A late reply holds back those behind it: replies keep their order. With vanish,\n"
    "the line that withdraws the device is lost (and any after it in the same read),\n"
    "and every transfer of its host fails from then on; without MS the device stays\n"
    "away, and once it is back a host must open it anew. The controller goes on\n"
    "meanwhile: a move under way runs on.\n";

// Ends with an empty line, because FilesHelp's text is appended directly and its heading would
// otherwise stick to the environment list.
constexpr const char* kClosing =
    "The device. k450sim publishes it in the device registry, whose root is\n"
    "$STGLINK_DEVICE_ROOT when set, else $XDG_RUNTIME_DIR/stglink, else\n"
    "/tmp/stglink-<uid>; the root must belong to the user, be writable by nobody\n"
    "else and not be a symbolic link. When ready, k450sim prints the device path on\n"
    "one line, and again each time a vanished device comes back. A host's connection\n"
    "is its session: nothing an earlier host left unread or unsent reaches a later\n"
    "one, and several hosts at once each get the replies to their own lines.\n"
    "\n"
    "SIGINT or SIGTERM stops it: it takes the device away, and the hosts' transfers\n"
    "fail from then on.\n"
    "\n"
    "Environment:\n"
    "  STGLINK_DEVICE_ROOT  the root of the device registry (above)\n"
    "  XDG_RUNTIME_DIR      without STGLINK_DEVICE_ROOT, the root is\n"
    "                       $XDG_RUNTIME_DIR/stglink\n"
    "\n";

// Where the device lies in the registry, its class folder named as the library reads it.
std::string FilesHelp() {
  // The folder name is asked of ClassFolderName with the same class constant that main publishes
  // under, so the path shown follows a change of that constant.
  return "Files:\n"
         "  <root>/" +
         platform::ClassFolderName(stglink::kDeviceInterfaceClass) +
         "/NAME\n"
         "                       the device while it is published: its two pipes,\n"
         "                       Unix-domain sockets, and the file present, locked while\n"
         "                       k450sim serves\n";
}

}  // namespace

std::string K450simHelp() {
  // A named string rather than a temporary pointer: it lives until HelpText has returned, so its
  // characters stay valid throughout the call.
  const std::string closing = kClosing + FilesHelp();
  return HelpText({Simulator::kLinux, kOpening, kEveryFault, kFaultNote, closing});
}

}  // namespace sim
