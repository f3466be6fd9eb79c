/*
 * Puts together the --help text: fixed opening and fault note, and a closing part built on each
 * call because it quotes registry keys. Those keys come from InterfaceKey and InstanceKey, given
 * the literal NAME where a device's name would stand.
 */
#include "k450sim_exe_help.h"

#include "device_class.h"
#include "help.h"
#include "wine_device_registration.h"

namespace sim {

namespace {

constexpr const char* kOpening =
    "k450sim.exe: the simulated K450 under Wine, for Wine only.\n"
    "Usage: wine k450sim.exe [OPTION]...\n"
    "Stands in for a K450 stage controller and its kernel-mode driver: serves the\n"
    "controller's pipes and answers the command lines that arrive on them until it is\n"
    "stopped (Ctrl+C).\n";

// Fixed text that must be changed by hand along with kExeFaults: neither "silent alone" nor the 1
// s is derived from a constant, while the log's message prints kDriverPipeTimeout itself.
constexpr const char* kFaultNote =
    "k450sim.exe serves silent alone; the other faults are the Linux k450sim's. A read\n"
    "that waits for a reply kept back ends after the driver's pipe time-out of 1 s, as\n"
    "the driver ends it, by cutting that host's connection to PIPE01: its read handle\n"
    "fails from then on, while its lines still reach the controller.\n";

}  // namespace

std::string K450simExeHelp() {
  // Adjacent literals join before + applies, so each key is set between two long blocks.
  // Backslashes are doubled for the compiler: \\\\.\\pipe prints as \\.\pipe.
  const std::string closing =
      "The device. k450sim.exe serves the controller's pipes as\n"
      "\\\\.\\pipe\\k450sim-NAME\\PIPE00 and \\PIPE01; several hosts may have them open at\n"
      "once, and each gets the replies to its own lines. So that STGLINK.DLL finds them\n"
      "through SetupAPI, it registers a device interface of the controller's class\n"
      "that leads to them, writing these keys into the registry of the Wine prefix it\n"
      "runs in:\n"
      "  HKLM\\" +
      InterfaceKey(stglink::kDeviceInterfaceClass, "NAME") +
      "\n"
      "  HKLM\\" +
      InstanceKey("NAME") +
      "\n"
      "It takes them away when it stops; they are volatile, so that one killed outright\n"
      "leaves them only until Wine's server ends. This is for Wine only: on Windows the\n"
      "controller's driver registers the interface, and k450sim.exe refuses to run\n"
      "there. When ready, it prints the device path (\\\\.\\pipe\\k450sim-NAME) on one\n"
      "line.\n"
      "\n"
      "Ctrl+C, Ctrl+Break or closing its console stops it, and with --stop-on-eof so\n"
      "does the end of its standard input: it takes the registration away, then the\n"
      "pipes, and the hosts' transfers fail from then on.\n";
  // kExeFaults is also the array main checks requested faults against, so the faults passed here
  // are those accepted.
  return HelpText({Simulator::kWine, kOpening, kExeFaults, kFaultNote, closing});
}

}  // namespace sim
