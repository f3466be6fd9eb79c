// The simulated K450: answers command lines as the controller would.
#ifndef SIM_CONTROLLER_H
#define SIM_CONTROLLER_H

#include <optional>
#include <string>

namespace sim {

class Controller {
 public:
  explicit Controller(std::string identity) : identity_(std::move(identity)) {}

  // Handles one command line (without its carriage return). Returns the reply line,
  // without its carriage return, or nothing for a line that gets no reply.
  std::optional<std::string> Handle(const std::string& line);

 private:
  std::string identity_;
};

}  // namespace sim

#endif
