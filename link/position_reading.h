// The position count of the selected axis, as the position box shows it.
#ifndef PANEL_LINK_POSITION_READING_H
#define PANEL_LINK_POSITION_READING_H

#include <cstdint>

#include "exchange.h"

namespace position_reading {

// Sends the position query of `axis` (1 to 6) and reads its reply, rounded halves to even
// into 32 bits (beyond the range: the nearest limit; no number: 0). 0 when no reply came.
// Whether the query went out is not looked at: one that did not shows as a missing reply.
std::int32_t ReadPosition(int axis, const exchange::Send& send, const exchange::Receive& receive);

}  // namespace position_reading

#endif
