/*
 * Turns one query and its reply line into an axis's 32-bit count.
 */
#include "position_reading.h"

#include <string>

#include "axis_commands.h"
#include "number_reading.h"

namespace position_reading {

std::int32_t ReadPosition(int axis, const exchange::Send& send, const exchange::Receive& receive) {
  send(axis_commands::PositionQuery(axis));
  std::string reply;
  if (!receive(reply)) return 0;
  // A reply of "2.5" gives 2, one of "3.5" gives 4.
  return number_reading::RoundToInt32(number_reading::ParseNumber(reply));
}

}  // namespace position_reading
