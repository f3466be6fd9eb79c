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

std::optional<std::string> ReadLine(const std::vector<std::string>& args, const char* name,
                                    const char* help, int& status) {
  const std::optional<Arguments> parsed = ReadArguments(args, {}, name, help, status);
  if (!parsed) return std::nullopt;
  if (parsed->Positionals().size() != 1) {
    status = ReportUsage(name, "give the LINE as one argument (quote it)");
    return std::nullopt;
  }
  return parsed->Positionals()[0];
}

int RunSend(const std::vector<std::string>& args) {
  int status = 0;
  const std::optional<std::string> line = ReadLine(args, "send", kSendHelp, status);
  if (!line) return status;
  Controller controller;
  if (const int failed = controller.Open("send"); failed != 0) return failed;
  const std::int32_t result = k450_send(controller.Handle(), line->c_str());
  if (result != K450_OK) return ReportFailure("send", "cannot send the line", result);
  return kSuccess;
}

int RunQuery(const std::vector<std::string>& args) {
  int status = 0;
  const std::optional<std::string> line = ReadLine(args, "query", kQueryHelp, status);
  if (!line) return status;
  Controller controller;
  if (const int failed = controller.Open("query"); failed != 0) return failed;
  std::string reply;
  const std::int32_t result = QueryLine(controller.Handle(), *line, reply);
  if (result != K450_OK) return ReportFailure("query", "no answer to the line", result);
  std::printf("%s\n", reply.c_str());
  return kSuccess;
}

}  // namespace

const Command kSendCommand = {"send", "send a raw line", kSendHelp, RunSend};
const Command kQueryCommand = {"query", "send a raw line and print its reply", kQueryHelp,
                               RunQuery};

}  // namespace k450_cli
