/*
 * Ties the library's handle to an object's lifetime: only a successful open sets the flag that
 * makes the destructor close it.
 */
#include "controller.h"

#include "exit_status.h"
#include "k450.h"

namespace k450_cli {

Controller::~Controller() {
  if (open_) k450_close(handle_);
}

int Controller::Open(std::string_view command) {
  const std::int32_t result = k450_open(&handle_);
  if (result != K450_OK) return ReportFailure(command, "cannot open the controller", result);
  open_ = true;
  return kSuccess;
}

}  // namespace k450_cli
