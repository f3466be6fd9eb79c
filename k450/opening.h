// Opening the first controller: the transport library bound, the driver initialised, the
// controller claimed for this program, the pipes opened, and the identity checked.
#ifndef K450_OPENING_H
#define K450_OPENING_H

#include <cstdint>
#include <memory>

#include "session.h"

namespace k450 {

// K450_OK and the open session; or a failure with the detail set, and nothing left open or
// claimed.
std::int32_t OpenController(std::shared_ptr<Session>& session);

}  // namespace k450

#endif
