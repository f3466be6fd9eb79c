#include "moves.h"

#include <cstdlib>
#include <string>

#include "axis_commands.h"
#include "k450.h"
#include "move_time.h"
#include "thread_detail.h"
#include "waiting.h"

namespace k450 {
namespace {

// The move buttons' indexes: 0 for CW, 1 for CCW.
constexpr int kCWButton = 0;
constexpr int kCCWButton = 1;

// The deadline of a move's wait from a caller's timeout; `defaultSeconds` nothing for no
// bound by default.
Deadline MoveDeadline(double timeout, std::optional<double> defaultSeconds) {
  if (timeout == K450_TIMEOUT_DEFAULT) {
    return defaultSeconds ? DeadlineIn(*defaultSeconds) : std::nullopt;
  }
  return DeadlineIn(timeout);
}

// Records the move started after `before` and, when asked, waits for it.
std::int32_t Started(Session& session, int axis, MoveRecord move, bool wait,
                     std::int32_t* position) {
  const Deadline deadline = move.deadline;
  session.SetMove(axis, std::move(move));
  return wait ? WaitUntilStopped(session, axis, deadline, position) : K450_OK;
}

// A step move of `pulses` from the axis as `before` shows it.
std::int32_t Step(Session& session, int axis, std::int64_t pulses, bool wait, double timeout,
                  std::int32_t* position, const Snapshot& before) {
  const DriveProfile profile = session.Profile(axis);
  const Deadline deadline = MoveDeadline(timeout, DefaultStepTimeout(profile, pulses));
  if (pulses == 0) {  // nothing to send; a wait waits for what moves already
    session.SetMove(axis, std::nullopt);
    return wait ? WaitUntilStopped(session, axis, deadline, position) : K450_OK;
  }
  const std::string line =
      axis_commands::StepCommand(axis, DriveTextsOf(profile), std::to_string(std::llabs(pulses)),
                                 pulses > 0 ? kCWButton : kCCWButton);
  if (const std::int32_t result = session.Send(line); result != K450_OK) return result;
  return Started(session, axis, MoveRecord{false, before, deadline, std::nullopt, false}, wait,
                 position);
}

// The axis before a move. A moving axis starts no other move (the controller would not
// start it, and a wait would report the run under way as this one): refused, nothing sent.
std::int32_t ReadBefore(Session& session, int axis, Snapshot& before) {
  if (const std::int32_t result = session.ReadSnapshot(axis, before); result != K450_OK) {
    return result;
  }
  if (MovingBySB1(before.status.sb1)) {
    return Fail(K450_E_NOT_STARTED, "axis " + std::to_string(axis) +
                                        " is moving: stop it or wait for it before a new move");
  }
  return K450_OK;
}

std::int32_t PulsesRefused(std::int64_t pulses) {
  return Fail(K450_E_ARGUMENT, "a step move of " + std::to_string(pulses) +
                                   " pulses; one step move takes -" + std::to_string(kMostPulses) +
                                   " to " + std::to_string(kMostPulses));
}

}  // namespace

std::int32_t MoveBy(Session& session, int axis, std::int32_t pulses, bool wait, double timeout,
                    std::int32_t* position) {
  if (std::llabs(pulses) > kMostPulses) return PulsesRefused(pulses);
  Snapshot before;
  if (pulses != 0) {
    if (const std::int32_t result = ReadBefore(session, axis, before); result != K450_OK) {
      return result;
    }
  }
  return Step(session, axis, pulses, wait, timeout, position, before);
}

std::int32_t MoveTo(Session& session, int axis, std::int32_t target, bool wait, double timeout,
                    std::int32_t* position) {
  Snapshot before;
  if (const std::int32_t result = ReadBefore(session, axis, before); result != K450_OK) {
    return result;
  }
  const std::int64_t pulses = std::int64_t{target} - before.position;
  if (std::llabs(pulses) > kMostPulses) return PulsesRefused(pulses);
  return Step(session, axis, pulses, wait, timeout, position, before);
}

std::int32_t Home(Session& session, int axis, std::int32_t method, bool wait, double timeout,
                  std::int32_t* position) {
  if (method < 1 || method > 12) {
    return Fail(K450_E_ARGUMENT,
                "origin-return method " + std::to_string(method) + "; the methods are 1 to 12");
  }
  Snapshot before;
  if (const std::int32_t result = ReadBefore(session, axis, before); result != K450_OK) {
    return result;
  }
  const DriveProfile profile = session.Profile(axis);
  // The two lines go out back to back, as the panel sends them.
  std::int32_t result = session.Send(axis_commands::OriginMethodCommand(axis, method));
  if (result != K450_OK) return result;
  result = session.Send(axis_commands::OriginCommand(axis, DriveTextsOf(profile)));
  if (result != K450_OK) return result;
  return Started(session, axis,
                 MoveRecord{true, before, MoveDeadline(timeout, std::nullopt), std::nullopt, false},
                 wait, position);
}

std::int32_t Jog(Session& session, int axis, std::int32_t direction) {
  if (direction != K450_CW && direction != K450_CCW) {
    return Fail(K450_E_ARGUMENT,
                "jog direction " + std::to_string(direction) + "; K450_CW (1) or K450_CCW (-1)");
  }
  Snapshot before;
  if (const std::int32_t result = ReadBefore(session, axis, before); result != K450_OK) {
    return result;
  }
  const std::string line = axis_commands::JogCommand(axis, DriveTextsOf(session.Profile(axis)),
                                                     direction == K450_CW ? kCWButton : kCCWButton);
  if (const std::int32_t result = session.SendJog(line); result != K450_OK) return result;
  return Started(session, axis, MoveRecord{false, before, std::nullopt, std::nullopt, false}, false,
                 nullptr);
}

std::int32_t StopAll(Session& session) { return session.Send(axis_commands::kStopCommand); }

}  // namespace k450
