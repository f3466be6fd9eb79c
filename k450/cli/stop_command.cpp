// k450 stop: the stop command, every axis.
#include "command_support.h"
#include "commands.h"
#include "controller.h"
#include "exit_status.h"
#include "k450.h"

namespace k450_cli {
namespace {

constexpr const char* kName = "stop";
constexpr const char* kHelp =
    "Usage: k450 stop\n"
    "Sends the stop command \"Stop 0\": every axis stops at once, where it is.\n";

int Run(const std::vector<std::string>& args) {
  int status = 0;
  if (!ReadNoArguments(args, kName, kHelp, status)) return status;
  // While another program holds the controller, Open fails and no stop is sent.
  Controller controller;
  if (const int failed = controller.Open(kName); failed != 0) return failed;
  // Success means that the command was sent; nothing here waits for the axes to come to rest or
  // reads their state.
  const std::int32_t result = k450_stop(controller.Handle());
  if (result != K450_OK) return ReportFailure(kName, "cannot send the stop command", result);
  return kSuccess;
}

}  // namespace

const Command kStopCommand = {kName, "stop every axis", kHelp, Run};

}  // namespace k450_cli
