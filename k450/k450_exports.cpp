// The C interface: each call checks its handle and arguments, runs, and keeps its failure's
// detail for the calling thread. No C++ exception leaves the library.
#include <cstring>
#include <exception>
#include <string>

#include "axis_commands.h"
#include "axis_status.h"
#include "drive_profile.h"
#include "handle_table.h"
#include "k450.h"
#include "moves.h"
#include "number_reading.h"
#include "opening.h"
#include "result_texts.h"
#include "text_out.h"
#include "thread_detail.h"
#include "waiting.h"

#ifndef K450_VERSION_TEXT
#error "K450_VERSION_TEXT must be defined by the build"
#endif

namespace {

using namespace k450;

// Runs `call` as the body of a call: the detail cleared first, any exception a failure.
template <typename Call>
std::int32_t Guarded(Call&& call) noexcept {
  // An exception must not cross the C interface into a caller that may not be C++. The detail is
  // cleared on entry, so the bodies set one only when they fail.
  try {
    ClearDetail();
    return call();
  } catch (const std::exception& error) {
    // The result codes have none for a failure inside the library; K450_E_SEND stands in, and the
    // detail tells it from a line that could not be sent.
    return Fail(K450_E_SEND, std::string("the library failed inside: ") + error.what());
  } catch (...) {
    return Fail(K450_E_SEND, "the library failed inside");
  }
}

std::int32_t CheckAxis(std::int32_t axis) {
  if (axis >= 1 && axis <= kAxes) return K450_OK;
  // The text spells out 6 while the check uses kAxes; the two must change together.
  return Fail(K450_E_ARGUMENT, "axis " + std::to_string(axis) + "; the axes are 1 to 6");
}

std::int32_t NullArgument(const char* name) {
  return Fail(K450_E_ARGUMENT, std::string("`") + name + "` is NULL");
}

std::int32_t CheckTimeout(double timeout) {
  if (IsTimeout(timeout)) return K450_OK;
  return Fail(K450_E_ARGUMENT,
              "timeout " + std::to_string(timeout) +
                  "; K450_TIMEOUT_DEFAULT (-1), K450_TIMEOUT_NONE (0) or seconds above 0");
}

// A line as the caller gives it: one line, so that one exchange brings one reply.
std::int32_t CheckLine(const char* line) {
  if (line == nullptr) return NullArgument("line");
  // "A\rB" would reach the controller as two lines, and the reply to the second could be taken for
  // that of a later query.
  if (std::strchr(line, '\r') != nullptr) {
    return Fail(K450_E_ARGUMENT,
                "the line holds a carriage return; the library adds the one "
                "that ends it");
  }
  return K450_OK;
}

// Runs `call` on the open session of `handle`, after the axis check when `axis` is given.
template <typename Call>
std::int32_t OnSession(std::int32_t handle, Call&& call) {
  // This local pointer keeps the session alive until `call` returns, even when another thread
  // closes the handle meanwhile.
  const std::shared_ptr<Session> session = FindSession(handle);
  // FindSession has set the detail already, so the bare code is enough.
  if (!session) return K450_E_NOT_OPEN;
  return call(*session);
}

template <typename Call>
std::int32_t OnAxis(std::int32_t handle, std::int32_t axis, Call&& call) {
  // The handle is checked before the axis: axis 9 on a closed handle gives K450_E_NOT_OPEN, not
  // K450_E_ARGUMENT.
  return OnSession(handle, [&](Session& session) {
    if (const std::int32_t checked = CheckAxis(axis); checked != K450_OK) return checked;
    return call(session, static_cast<int>(axis));
  });
}

// Copies a text out without clearing the detail first.
std::int32_t CopyGuarded(const char* value, char* text, std::int32_t size) noexcept {
  try {
    return CopyText(value, text, size);
  } catch (...) {
    return K450_E_ARGUMENT;  // no memory for the text
  }
}

// Inside a lambda this returns from the lambda only; the wrappers pass that result on to the
// caller. The do-while makes it one statement, so it can follow an `if` without braces.
#define RETURN_IF_FAILED(expression)           \
  do {                                         \
    const std::int32_t result_ = (expression); \
    if (result_ != K450_OK) return result_;    \
  } while (false)

// The body of a call that starts a move of `axis`, after the handle, axis and timeout checks.
template <typename Move>
std::int32_t OnMove(std::int32_t handle, std::int32_t axis, double timeout, Move&& move) {
  // The timeout is checked before anything is sent, so a bad one never leaves an axis moving. That
  // holds also when the call does not wait, since the timeout is kept for a later k450_wait.
  return Guarded([&] {
    return OnAxis(handle, axis, [&](Session& session, int checked) {
      RETURN_IF_FAILED(CheckTimeout(timeout));
      return move(session, checked);
    });
  });
}

}  // namespace

extern "C" {

// The calls that tell about the library and its results leave the detail of the last
// failure as it is when they succeed: it is what the caller is reading. k450_last_detail
// leaves it also when it fails itself.
int32_t K450_CALL k450_version(char* text, int32_t size) {
  return CopyGuarded(K450_VERSION_TEXT, text, size);
}

int32_t K450_CALL k450_result_text(int32_t result, char* text, int32_t size) {
  return CopyGuarded(ResultText(result), text, size);
}

int32_t K450_CALL k450_last_detail(char* text, int32_t size) {
  try {
    // Taken as a copy first, because a failing CopyText may put its own detail in place of the one
    // being read.
    const std::string kept = Detail();
    const std::int32_t copied = CopyText(kept, text, size);
    // Puts the detail back, so a caller whose buffer was too small can ask again with
    // K450_TEXT_SIZE bytes and still get the text.
    SetDetail(kept);
    return copied;
  } catch (...) {
    return K450_E_ARGUMENT;  // no memory for a copy of the detail
  }
}

int32_t K450_CALL k450_open(int32_t* handle) {
  return Guarded([&] {
    if (handle == nullptr) return NullArgument("handle");
    // A local receives the handle, so a failed open leaves the caller's variable as it was.
    std::int32_t opened = 0;
    RETURN_IF_FAILED(OpenHandle(OpenController, opened));
    *handle = opened;
    return K450_OK;
  });
}

int32_t K450_CALL k450_close(int32_t handle) {
  // Does not go through OnSession: CloseHandle looks the handle up and takes the session out in
  // one locked step. Of two threads closing the same handle, one gets K450_OK and the other
  // K450_E_NOT_OPEN.
  return Guarded([&] { return CloseHandle(handle); });
}

int32_t K450_CALL k450_identity(int32_t handle, char* text, int32_t size) {
  return Guarded([&] {
    return OnSession(handle,
                     [&](Session& session) { return CopyText(session.Identity(), text, size); });
  });
}

int32_t K450_CALL k450_send(int32_t handle, const char* line) {
  return Guarded([&] {
    return OnSession(handle, [&](Session& session) {
      RETURN_IF_FAILED(CheckLine(line));
      return session.Send(line);
    });
  });
}

int32_t K450_CALL k450_query(int32_t handle, const char* line, char* reply, int32_t size) {
  return Guarded([&] {
    return OnSession(handle, [&](Session& session) {
      RETURN_IF_FAILED(CheckLine(line));
      // Refuses an unusable buffer before the line goes out, as a sent line cannot be taken back.
      RETURN_IF_FAILED(CheckBuffer(reply, size));
      std::string answer;
      RETURN_IF_FAILED(session.Query(line, answer));
      // Can still fail when the reply is longer than the buffer: 10 characters need a size of 11.
      // The line has been sent by then, and calling again sends it again.
      return CopyText(answer, reply, size);
    });
  });
}

int32_t K450_CALL k450_status(int32_t handle, int32_t axis, int32_t* flags, int32_t* sb1,
                              int32_t* sb2, int32_t* sb3, char* text, int32_t size) {
  return Guarded([&] {
    return OnAxis(handle, axis, [&](Session& session, int checked) {
      // `size` counts only when a text is wanted; with `text` NULL any value will do.
      if (text != nullptr) RETURN_IF_FAILED(CheckBuffer(text, size));
      AxisStatus status;
      RETURN_IF_FAILED(session.ReadStatus(checked, status));
      // Copied before the integers are written, so a buffer too small leaves all the outputs
      // unwritten.
      if (text != nullptr) RETURN_IF_FAILED(CopyText(StatusTextOf(status), text, size));
      if (flags != nullptr) *flags = StatusFlags(status);
      if (sb1 != nullptr) *sb1 = status.sb1;
      if (sb2 != nullptr) *sb2 = status.sb2;
      if (sb3 != nullptr) *sb3 = status.sb3;
      return K450_OK;
    });
  });
}

int32_t K450_CALL k450_position(int32_t handle, int32_t axis, int32_t* position) {
  return Guarded([&] {
    return OnAxis(handle, axis, [&](Session& session, int checked) {
      if (position == nullptr) return NullArgument("position");
      return session.ReadPosition(checked, *position);
    });
  });
}

int32_t K450_CALL k450_set_position(int32_t handle, int32_t axis, int32_t position) {
  return Guarded([&] {
    return OnAxis(handle, axis, [&](Session& session, int checked) {
      // Send reads no reply: K450_OK means that the line has gone, not that the controller has
      // taken the new count.
      return session.Send(axis_commands::PositionPresetCommand(checked, position));
    });
  });
}

int32_t K450_CALL k450_set_profile(int32_t handle, int32_t axis, int32_t initial, int32_t rate,
                                   int32_t speed) {
  return Guarded([&] {
    return OnAxis(handle, axis, [&](Session& session, int checked) {
      const DriveProfile profile{initial, rate, speed};
      std::string refused;
      // The three values are checked together before any is stored. With rate 0 the call fails and
      // the axis keeps its former profile, initial speed and driving speed included.
      if (!PassesPanelChecks(profile, refused)) return Fail(K450_E_ARGUMENT, refused);
      session.SetProfile(checked, profile);
      return K450_OK;
    });
  });
}

int32_t K450_CALL k450_profile(int32_t handle, int32_t axis, int32_t* initial, int32_t* rate,
                               int32_t* speed) {
  return Guarded([&] {
    return OnAxis(handle, axis, [&](Session& session, int checked) {
      // All three pointers are checked before the first write, so a refused call changes none of
      // the outputs.
      if (initial == nullptr) return NullArgument("initial");
      if (rate == nullptr) return NullArgument("rate");
      if (speed == nullptr) return NullArgument("speed");
      const DriveProfile profile = session.Profile(checked);
      *initial = profile.initial;
      *rate = profile.rate;
      *speed = profile.speed;
      return K450_OK;
    });
  });
}

int32_t K450_CALL k450_move_by(int32_t handle, int32_t axis, int32_t pulses, int32_t wait,
                               double timeout, int32_t* position) {
  return OnMove(handle, axis, timeout, [&](Session& session, int checked) {
    // `position` is not checked here, since NULL is allowed; any nonzero `wait` counts as yes.
    return MoveBy(session, checked, pulses, wait != 0, timeout, position);
  });
}

int32_t K450_CALL k450_move_to(int32_t handle, int32_t axis, int32_t target, int32_t wait,
                               double timeout, int32_t* position) {
  return OnMove(handle, axis, timeout, [&](Session& session, int checked) {
    return MoveTo(session, checked, target, wait != 0, timeout, position);
  });
}

int32_t K450_CALL k450_home(int32_t handle, int32_t axis, int32_t method, int32_t wait,
                            double timeout, int32_t* position) {
  return OnMove(handle, axis, timeout, [&](Session& session, int checked) {
    return Home(session, checked, method, wait != 0, timeout, position);
  });
}

int32_t K450_CALL k450_jog(int32_t handle, int32_t axis, int32_t direction) {
  return Guarded([&] {
    // Uses OnAxis rather than OnMove because a jog has no timeout to check.
    return OnAxis(handle, axis,
                  [&](Session& session, int checked) { return Jog(session, checked, direction); });
  });
}

int32_t K450_CALL k450_stop(int32_t handle) {
  // No axis is asked for, as the stop command acts on all of them.
  return Guarded(
      [&] { return OnSession(handle, [](Session& session) { return StopAll(session); }); });
}

int32_t K450_CALL k450_axis_moving(int32_t handle, int32_t axis, int32_t* moving) {
  return Guarded([&] {
    return OnAxis(handle, axis, [&](Session& session, int checked) {
      if (moving == nullptr) return NullArgument("moving");
      std::int16_t sb1 = 0;
      // SB1 alone tells whether the axis moves, so one exchange does where k450_status reads three
      // registers. Bit 4 counts as well as bit 6: an sb1 of 16, a return to the origin, gives 1.
      RETURN_IF_FAILED(session.ReadSB1(checked, sb1));
      *moving = MovingBySB1(sb1) ? 1 : 0;
      return K450_OK;
    });
  });
}

int32_t K450_CALL k450_any_moving(int32_t handle, int32_t* moving) {
  return Guarded([&] {
    return OnSession(handle, [&](Session& session) {
      if (moving == nullptr) return NullArgument("moving");
      std::string reply;
      // Any number but 0 in the reply counts as moving; when the query fails, `moving` is left
      // unwritten.
      RETURN_IF_FAILED(session.Query(axis_commands::kMotionQuery, reply));
      *moving = number_reading::ParseNumber(reply) != 0 ? 1 : 0;
      return K450_OK;
    });
  });
}

int32_t K450_CALL k450_wait(int32_t handle, int32_t axis, double timeout, int32_t* position) {
  return Guarded([&] {
    return OnAxis(handle, axis, [&](Session& session, int checked) {
      RETURN_IF_FAILED(CheckTimeout(timeout));
      // A timeout given here counts from this call, not from the start of the move.
      Deadline deadline = DeadlineIn(timeout);
      // The exact comparison works because -1.0 has an exact double value and CheckTimeout has
      // refused the other negative ones.
      if (timeout == K450_TIMEOUT_DEFAULT) {
        const std::optional<MoveRecord> move = session.Move(checked);
        // The recorded deadline counts from the start of the move. With the start profile 1000
        // pulses take 1.009 s, which gives a default bound of about 3.51 s; a wait that begins 2 s
        // after the start has about 1.5 s left. With no move on record the wait has no bound.
        deadline = move ? move->deadline : std::nullopt;
      }
      return WaitUntilStopped(session, checked, deadline, position);
    });
  });
}

int32_t K450_CALL k450_wait_poll(int32_t handle, int32_t axis, int32_t* done, int32_t* position) {
  return Guarded([&] {
    return OnAxis(handle, axis, [&](Session& session, int checked) {
      if (done == nullptr) return NullArgument("done");
      // Takes no timeout: the bound is the one recorded with the move. The caller must look at
      // both outputs, as K450_OK with `done` 0 means only that the axis has not stopped yet.
      return PollOnce(session, checked, *done, position);
    });
  });
}

int32_t K450_CALL k450_cancel(int32_t handle) {
  return Guarded([&] {
    return OnSession(handle, [](Session& session) {
      // A wait ended this way sends the stop command itself before it returns, so this call need
      // not send one.
      session.Cancel();
      return K450_OK;
    });
  });
}

}  // extern "C"
