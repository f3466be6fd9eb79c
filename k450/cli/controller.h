// The controller for one run of the command: opened through the library, closed when the
// object goes.
#ifndef K450_CLI_CONTROLLER_H
#define K450_CLI_CONTROLLER_H

#include <cstdint>
#include <string_view>

namespace k450_cli {

class Controller {
 public:
  Controller() = default;
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;
  ~Controller();

  // Opens the first controller; on a failure prints its line and gives the exit status for
  // it, else 0.
  int Open(std::string_view command);
  std::int32_t Handle() const { return handle_; }

 private:
  std::int32_t handle_ = 0;
  bool open_ = false;
};

}  // namespace k450_cli

#endif
