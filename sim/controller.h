// The simulated K450: answers command lines as the controller would.
#ifndef SIM_CONTROLLER_H
#define SIM_CONTROLLER_H

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "axis.h"
#include "axis_setup.h"
#include "clock.h"
#include "command_line.h"

namespace sim {

// What the controller made of one line.
struct Answer {
  // One reply line per query, in the order of the queries, without carriage returns.
  std::vector<std::string> replies;
  // Why the line, or a command of it, was not carried out; empty when all of it was.
  std::string refusal;
};

class Controller {
 public:
  // `clock` must outlive the controller. Axis i + 1 starts as `setups[i]` says.
  Controller(std::string identity, const Clock& clock,
             const std::array<AxisSetup, kAxisCount>& setups = {});

  // Handles one command line (without its carriage return) at the clock's present time.
  // A line that cannot be read changes nothing and gets no reply.
  Answer Handle(std::string_view line);

 private:
  // The axes in motion as bits: 1 for axis 1 (X), 2 for axis 2 (Y), ... 32 for axis 6 (W).
  int Moving(TimePoint now);
  void HandleAxisLine(const AxisLine& line, TimePoint now, Answer& answer);

  std::string identity_;
  const Clock& clock_;
  std::array<Axis, kAxisCount> axes_;
};

}  // namespace sim

#endif
