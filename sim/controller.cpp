#include "controller.h"

namespace sim {

std::optional<std::string> Controller::Handle(const std::string& line) {
  if (line == "*IDN?") return identity_;
  return std::nullopt;
}

}  // namespace sim
