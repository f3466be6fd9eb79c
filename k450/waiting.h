// Waiting for an axis to stop: polling its status without holding anything between polls,
// the stop command sent when a wait gives up, and the outcome of the move waited for.
#ifndef K450_WAITING_H
#define K450_WAITING_H

#include <chrono>
#include <cstdint>

#include "session.h"

namespace k450 {

// The pause between two polls of a wait; a cancel ends it at once.
inline constexpr std::chrono::milliseconds kPollPause{10};

// Whether `timeout` is one a call takes: K450_TIMEOUT_DEFAULT, K450_TIMEOUT_NONE or a
// positive number of seconds (infinity: no bound).
bool IsTimeout(double timeout);
// The deadline `seconds` from now: nothing for K450_TIMEOUT_NONE, infinity or more seconds
// than a deadline can hold.
Deadline DeadlineIn(double seconds);

// Polls the axis until it has stopped, then gives the outcome of the move recorded for it
// (K450_OK, K450_E_LIMIT, K450_E_NOT_STARTED) and its position. Past `deadline`, on a
// cancel or a failed exchange, sends the stop command and gives K450_E_TIMEOUT,
// K450_E_CANCELLED or the exchange's failure.
std::int32_t WaitUntilStopped(Session& session, int axis, Deadline deadline,
                              std::int32_t* position);

// One poll: `done` 0 while the axis moves (K450_OK), else 1 with what WaitUntilStopped
// gives; the recorded move's deadline, and a cancel since the first poll of its move, apply.
std::int32_t PollOnce(Session& session, int axis, std::int32_t& done, std::int32_t* position);

}  // namespace k450

#endif
