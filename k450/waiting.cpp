#include "waiting.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "axis_commands.h"
#include "k450.h"
#include "thread_detail.h"

namespace k450 {
namespace {

std::string OnAxis(int axis) { return "axis " + std::to_string(axis); }

// Sends the stop command for a wait that gives up with `result`; the detail stays the one
// that says why it gave up.
std::int32_t StopAndGive(Session& session, int axis, std::int32_t result) {
  const std::string why = Detail();
  session.Send(axis_commands::kStopCommand);
  session.SetMove(axis, std::nullopt);
  SetDetail(why);
  return result;
}

// A failed exchange ends the wait with the stop command, unless the controller was closed.
std::int32_t Lost(Session& session, int axis, std::int32_t result) {
  if (result == K450_E_NOT_OPEN) return result;
  return StopAndGive(session, axis, result);
}

// The outcome of the recorded move once the axis has stopped.
std::int32_t Outcome(Session& session, int axis, std::int32_t* position) {
  Snapshot after;
  if (const std::int32_t result = session.ReadSnapshot(axis, after); result != K450_OK) {
    return Lost(session, axis, result);
  }
  const std::optional<MoveRecord> move = session.Move(axis);
  session.SetMove(axis, std::nullopt);
  if (position != nullptr) *position = after.position;
  if (!move) return K450_OK;
  const std::int32_t flags = StatusFlags(after.status);
  // Seen moving, or moved: it started, however short its run.
  const bool unchanged = !move->seenMoving && after.position == move->before.position &&
                         after.status == move->before.status;
  // An origin return of an axis that stands on its origin may have nothing to do: only an
  // axis that cannot move at all, or one whose count was not 0, did not start.
  const bool cannotMove =
      (flags & K450_STATUS_SELECTABLE) == 0 || (flags & K450_STATUS_DISCONNECTED) != 0;
  if (unchanged && (!move->origin || move->before.position != 0 || cannotMove)) {
    return Fail(K450_E_NOT_STARTED,
                OnAxis(axis) + ": neither its position (" + std::to_string(after.position) +
                    ") nor its status changed; status: " + StatusTextOf(after.status));
  }
  if ((flags & kLimitFlags) != 0) {
    return Fail(K450_E_LIMIT, OnAxis(axis) + " at " + std::to_string(after.position) + ": " +
                                  StatusTextOf(after.status));
  }
  return K450_OK;
}

bool Passed(const Deadline& deadline) { return deadline && Clock::now() >= *deadline; }

// Leaves the wait however the wait ends.
class WaitEntry {
 public:
  explicit WaitEntry(Session& session) : session_(session) {}
  WaitEntry(const WaitEntry&) = delete;
  WaitEntry& operator=(const WaitEntry&) = delete;
  ~WaitEntry() { session_.LeaveWait(); }

 private:
  Session& session_;
};

// One poll of a wait that began at the cancel count `from` and gives up at `deadline`: the
// result that ends the wait, or nothing while the axis moves.
std::optional<std::int32_t> Poll(Session& session, int axis, std::uint64_t from,
                                 const Deadline& deadline, std::int32_t* position) {
  if (session.CancelCount() != from) {
    return StopAndGive(session, axis,
                       Fail(K450_E_CANCELLED, "the wait on " + OnAxis(axis) + " was cancelled"));
  }
  std::int16_t sb1 = 0;
  if (const std::int32_t result = session.ReadSB1(axis, sb1); result != K450_OK) {
    return Lost(session, axis, result);
  }
  if (!MovingBySB1(sb1)) return Outcome(session, axis, position);
  if (Passed(deadline)) {
    return StopAndGive(session, axis,
                       Fail(K450_E_TIMEOUT, "the wait on " + OnAxis(axis) + " timed out"));
  }
  return std::nullopt;
}

}  // namespace

bool IsTimeout(double timeout) {
  return timeout == K450_TIMEOUT_DEFAULT || timeout == K450_TIMEOUT_NONE || timeout > 0;
}

Deadline DeadlineIn(double seconds) {
  constexpr double kLongest = 1e9;  // some thirty years
  if (!(seconds > 0) || !(seconds < kLongest)) return std::nullopt;
  return Clock::now() +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

std::int32_t WaitUntilStopped(Session& session, int axis, Deadline deadline,
                              std::int32_t* position) {
  std::uint64_t count = 0;
  if (!session.EnterWait(count)) return Fail(K450_E_NOT_OPEN, "the controller is being closed");
  const WaitEntry entry(session);
  for (;;) {
    if (const std::optional<std::int32_t> ended = Poll(session, axis, count, deadline, position)) {
      return *ended;
    }
    auto pause = std::chrono::duration_cast<Clock::duration>(kPollPause);
    if (deadline) pause = std::clamp(*deadline - Clock::now(), Clock::duration::zero(), pause);
    session.Pause(count, std::chrono::duration_cast<std::chrono::milliseconds>(pause));
  }
}

std::int32_t PollOnce(Session& session, int axis, std::int32_t& done, std::int32_t* position) {
  done = 1;
  const std::uint64_t from = session.PollsFrom(axis, session.CancelCount());
  const std::optional<MoveRecord> move = session.Move(axis);
  const Deadline deadline = move ? move->deadline : std::nullopt;
  if (const std::optional<std::int32_t> ended = Poll(session, axis, from, deadline, position)) {
    return *ended;
  }
  done = 0;
  return K450_OK;
}

}  // namespace k450
