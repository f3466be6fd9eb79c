// The moves: step moves by a pulse count or to a position, origin returns, jogs and the stop
// command, each sent in the panel's own line forms with the axis's drive profile.
#ifndef K450_MOVES_H
#define K450_MOVES_H

#include <cstdint>

#include "session.h"

namespace k450 {

// The largest pulse count of one step move (the panel's movement-amount check).
inline constexpr std::int32_t kMostPulses = 99999999;

// The axis is 1 to 6 and the timeout one IsTimeout takes; the callers check both.
std::int32_t MoveBy(Session& session, int axis, std::int32_t pulses, bool wait, double timeout,
                    std::int32_t* position);
std::int32_t MoveTo(Session& session, int axis, std::int32_t target, bool wait, double timeout,
                    std::int32_t* position);
std::int32_t Home(Session& session, int axis, std::int32_t method, bool wait, double timeout,
                  std::int32_t* position);
std::int32_t Jog(Session& session, int axis, std::int32_t direction);
std::int32_t StopAll(Session& session);

}  // namespace k450

#endif
