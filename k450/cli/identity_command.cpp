// k450 identity: the controller's reply to "*IDN?".
#include <cstdio>

#include "command_support.h"
#include "commands.h"
#include "controller.h"
#include "exit_status.h"
#include "k450.h"

namespace k450_cli {
namespace {

constexpr const char* kName = "identity";
constexpr const char* kHelp =
    "Usage: k450 identity\n"
    "Prints the controller's reply to the identity query \"*IDN?\", such as\n"
    "VELTRA,K450,...\n";

// Arguments are read first, so --help and usage errors need no controller. Once opened, the
// controller is closed by its destructor on each return below, failures included.
int Run(const std::vector<std::string>& args) {
  int status = 0;
  if (!ReadNoArguments(args, kName, kHelp, status)) return status;
  Controller controller;
  if (const int failed = controller.Open(kName); failed != 0) return failed;
  // The buffer's size is passed along with it, and the text is printed only after the result has
  // been checked.
  char text[K450_TEXT_SIZE] = {};
  const std::int32_t result = k450_identity(controller.Handle(), text, K450_TEXT_SIZE);
  if (result != K450_OK) return ReportFailure(kName, "cannot read the identity", result);
  std::printf("%s\n", text);
  return kSuccess;
}

}  // namespace

const Command kIdentityCommand = {kName, "the controller's identity", kHelp, Run};

}  // namespace k450_cli
