// k450 send LINE and k450 query LINE: one raw line, and its reply.
#include <cstdio>

#include "command_support.h"
#include "commands.h"
#include "controller.h"
#include "exit_status.h"
#include "k450.h"
#include "raw_reply.h"

namespace k450_cli {
namespace {

constexpr const char* kSendHelp =
    "Usage: k450 send LINE\n"
    "Sends LINE to the controller as it stands (one argument: quote it; the carriage\n"
    "return is added) and reads nothing, for a command such as\n"
    "'Axis1:Position 0'.\n";
constexpr const char* kQueryHelp =
    "Usage: k450 query LINE\n"
    "Sends LINE to the controller (one argument: quote it; the carriage return is\n"
    "added) and prints its reply, for a query such as 'Axis1:SB1?'.\n";

// Reads the LINE of `args`, opens the controller and hands both to `exchange`: the exit
// status.
int RunOnLine(const std::vector<std::string>& args, const char* name, const char* help,
              int (*exchange)(std::int32_t handle, const std::string& line)) {
  int status = 0;
  // The empty list stands for the options: these two commands have none of their own.
  const std::optional<Arguments> parsed = ReadArguments(args, {}, name, help, status);
  if (!parsed) return status;
  // The shell splits an unquoted `Axis1:Position 0` into two arguments. They are refused, not
  // joined, since the spacing between them is already lost.
  if (parsed->Positionals().size() != 1) {
    return ReportUsage(name, "give the LINE as one argument (quote it)");
  }
  Controller controller;
  if (const int failed = controller.Open(name); failed != 0) return failed;
  // The controller is a local of this function, so it outlives the exchange, which must not keep
  // the handle.
  return exchange(controller.Handle(), parsed->Positionals()[0]);
}

// Success means that the library took the line. No reply is read, so whether the controller acted
// on it is not known here.
int Send(std::int32_t handle, const std::string& line) {
  const std::int32_t result = k450_send(handle, line.c_str());
  if (result != K450_OK) return ReportFailure("send", "cannot send the line", result);
  return kSuccess;
}

// The reply goes to standard output only when the query succeeded, so a script that captures it
// gets no half answer. It is printed through "%s", which keeps a percent sign in the reply from
// being read as a format.
int Query(std::int32_t handle, const std::string& line) {
  std::string reply;
  const std::int32_t result = QueryLine(handle, line, reply);
  if (result != K450_OK) return ReportFailure("query", "no answer to the line", result);
  std::printf("%s\n", reply.c_str());
  return kSuccess;
}

// A Command's run function takes the arguments alone; this and RunQuery supply the name, the help
// and the exchange that RunOnLine needs besides.
int RunSend(const std::vector<std::string>& args) {
  return RunOnLine(args, "send", kSendHelp, Send);
}

int RunQuery(const std::vector<std::string>& args) {
  return RunOnLine(args, "query", kQueryHelp, Query);
}

}  // namespace

const Command kSendCommand = {"send", "send a raw line", kSendHelp, RunSend};
const Command kQueryCommand = {"query", "send a raw line and print its reply", kQueryHelp,
                               RunQuery};

}  // namespace k450_cli
