/*
 * Runs the exchanges with one open controller and keeps what its moves and waits share. Three
 * mutexes split the state: exchange_ for the wire and the closing, state_ for profiles and move
 * records, waits_ for the cancel count and the waiting threads; no method holds two at once. The
 * register and position reads go through Query, and an SB1 reading that shows motion marks the
 * axis's move record. Close ends the waits first and only then shuts the connection.
 */
#include "session.h"

#include <array>
#include <utility>

#include "axis_commands.h"
#include "def_usb.h"
#include "k450.h"
#include "library_result.h"
#include "line_framing.h"
#include "number_reading.h"
#include "thread_detail.h"

namespace k450 {
namespace {

// Axis 1 gives 0 and axis 6 gives 5. Nothing is checked here: axis 0 would wrap to a huge index.
std::size_t Index(int axis) { return static_cast<std::size_t>(axis - 1); }

// How long a controller may keep sending what nobody asked for before a query gives up.
constexpr std::chrono::seconds kMostStaleTime{5};

}  // namespace

Session::Session(std::unique_ptr<controller_claim::Claim> claim, std::string identity)
    : identity_(std::move(identity)), claim_(std::move(claim)) {}

std::int32_t Session::Send(const std::string& line) {
  const std::lock_guard<std::mutex> lock(exchange_);
  if (closed_) return Fail(K450_E_NOT_OPEN, "the controller has been closed");
  if (line_framing::SendLine(line) == 0) return Fail(K450_E_SEND, "the line not sent: " + line);
  // A query sent as a plain line gets a reply that nobody reads.
  if (line.find('?') != std::string::npos) outOfStep_ = true;
  // Reached only after a successful send, so a stop command that failed leaves the jog marked and
  // Close sends the stop again.
  if (line == axis_commands::kStopCommand) jogging_ = false;
  return K450_OK;
}

std::int32_t Session::SendJog(const std::string& line) {
  const std::int32_t result = Send(line);
  const std::lock_guard<std::mutex> lock(exchange_);
  // Also when the send failed: the line may have gone all the same.
  if (!closed_) jogging_ = true;
  return result;
}

bool Session::DropStaleReplies() {
  const auto giveUp = Clock::now() + kMostStaleTime;
  std::array<char, line_framing::kReadPiece> buffer{};
  // The time is checked between reads, so the last read may run past the limit.
  while (Clock::now() < giveUp) {
    std::uint32_t count = 0;
    // A read that brings nothing waits for the driver's time-out and fails: silence.
    if (!library_result::Succeeded(
            def_usb::USBDrv_Read(buffer.data(), line_framing::kReadPiece, count)) ||
        count == 0) {
      return true;
    }
  }
  return false;
}

std::int32_t Session::Query(const std::string& line, std::string& reply) {
  const std::lock_guard<std::mutex> lock(exchange_);
  if (closed_) return Fail(K450_E_NOT_OPEN, "the controller has been closed");
  if (outOfStep_) {
    // A failed drop leaves outOfStep_ set, so the next query tries again before it sends its own
    // line.
    if (!DropStaleReplies()) {
      return Fail(K450_E_NO_REPLY, "the line not sent: " + line +
                                       "; the controller keeps sending what was not asked for");
    }
    outOfStep_ = false;
  }
  if (line_framing::SendLine(line) == 0) return Fail(K450_E_SEND, "the line not sent: " + line);
  if (!line_framing::ReceiveLine(reply)) {
    outOfStep_ = true;
    return Fail(K450_E_NO_REPLY,
                "the line sent: " + line + "; no whole reply, what came: \"" + reply + "\"");
  }
  return K450_OK;
}

std::int32_t Session::ReadStatus(int axis, AxisStatus& status) {
  using axis_commands::StatusRegister;
  std::string reply;
  std::int32_t result = Query(axis_commands::StatusQuery(axis, StatusRegister::kSB3), reply);
  if (result != K450_OK) return result;
  const std::int32_t sb3 = number_reading::RoundToInt32(number_reading::ParseNumber(reply));
  std::int16_t sb1 = 0;
  if ((result = ReadSB1(axis, sb1)) != K450_OK) return result;
  result = Query(axis_commands::StatusQuery(axis, StatusRegister::kSB2), reply);
  if (result != K450_OK) return result;
  // Stored only after all three replies came, so a failure leaves the caller's status as it was.
  // The lock is free between the queries, so another thread's line may go out between two of them.
  status.sb3 = sb3;
  status.sb1 = sb1;
  status.sb2 = number_reading::RoundToInt16(number_reading::ParseNumber(reply));
  return K450_OK;
}

std::int32_t Session::ReadSB1(int axis, std::int16_t& sb1) {
  std::string reply;
  const std::int32_t result =
      Query(axis_commands::StatusQuery(axis, axis_commands::StatusRegister::kSB1), reply);
  if (result != K450_OK) return result;
  sb1 = number_reading::RoundToInt16(number_reading::ParseNumber(reply));
  // Query has released exchange_ by now, so NoteMoving takes state_ on its own. The mark lets a
  // wait tell a short move from one that never started.
  if (MovingBySB1(sb1)) NoteMoving(axis);
  return K450_OK;
}

std::int32_t Session::ReadPosition(int axis, std::int32_t& position) {
  std::string reply;
  const std::int32_t result = Query(axis_commands::PositionQuery(axis), reply);
  if (result == K450_OK) {
    position = number_reading::RoundToInt32(number_reading::ParseNumber(reply));
  }
  return result;
}

std::int32_t Session::ReadSnapshot(int axis, Snapshot& snapshot) {
  const std::int32_t result = ReadStatus(axis, snapshot.status);
  return result != K450_OK ? result : ReadPosition(axis, snapshot.position);
}

DriveProfile Session::Profile(int axis) const {
  const std::lock_guard<std::mutex> lock(state_);
  return profiles_[Index(axis)];
}

void Session::SetProfile(int axis, const DriveProfile& profile) {
  const std::lock_guard<std::mutex> lock(state_);
  profiles_[Index(axis)] = profile;
}

std::optional<MoveRecord> Session::Move(int axis) const {
  const std::lock_guard<std::mutex> lock(state_);
  // A copy, so the caller can use the record without the lock; changes to it reach the session
  // only through SetMove.
  return moves_[Index(axis)];
}

void Session::SetMove(int axis, std::optional<MoveRecord> move) {
  const std::lock_guard<std::mutex> lock(state_);
  moves_[Index(axis)] = std::move(move);
}

void Session::NoteMoving(int axis) {
  const std::lock_guard<std::mutex> lock(state_);
  if (std::optional<MoveRecord>& move = moves_[Index(axis)]) move->seenMoving = true;
}

std::uint64_t Session::PollsFrom(int axis, std::uint64_t count) {
  const std::lock_guard<std::mutex> lock(state_);
  std::optional<MoveRecord>& move = moves_[Index(axis)];
  if (!move) return count;
  // Only the first poll of a move stores its count. If that was 3 and a cancel makes it 4, the
  // next poll passes 4 but gets 3 back, and so notices the cancel.
  if (!move->pollsFrom) move->pollsFrom = count;
  return *move->pollsFrom;
}

bool Session::EnterWait(std::uint64_t& count) {
  const std::lock_guard<std::mutex> lock(waits_);
  // The test and the increment share one lock, so Close either counts this wait or has already
  // barred it.
  if (closing_) return false;
  ++waiting_;
  count = cancels_;
  return true;
}

void Session::LeaveWait() {
  {
    const std::lock_guard<std::mutex> lock(waits_);
    --waiting_;
  }
  // Pauses and a closing thread sleep on the same condition variable, so all are woken and each
  // checks its own condition.
  waitsChanged_.notify_all();
}

std::uint64_t Session::CancelCount() const {
  const std::lock_guard<std::mutex> lock(waits_);
  return cancels_;
}

bool Session::Pause(std::uint64_t count, std::chrono::milliseconds pause) {
  std::unique_lock<std::mutex> lock(waits_);
  // The predicate is tested before sleeping, so a cancel that came since the last poll ends the
  // pause at once, and a spurious wake does not.
  return !waitsChanged_.wait_for(lock, pause, [&] { return cancels_ != count; });
}

void Session::Cancel() {
  {
    const std::lock_guard<std::mutex> lock(waits_);
    ++cancels_;
  }
  waitsChanged_.notify_all();
}

void Session::Close() {
  {
    std::unique_lock<std::mutex> lock(waits_);
    closing_ = true;
    ++cancels_;
    waitsChanged_.notify_all();
    // The wait gives up waits_ while it sleeps, which lets the ending waits get through LeaveWait.
    // closed_ is still false here, so they can still send their stop command.
    waitsChanged_.wait(lock, [this] { return waiting_ == 0; });
  }
  // Taking this lock lets an exchange in progress finish first. PollOnce does not enter the waits,
  // so a later poll meets closed_ instead. The stop command has to go before the connection
  // closes, and the claim is given up last.
  const std::lock_guard<std::mutex> lock(exchange_);
  closed_ = true;
  if (jogging_) line_framing::SendLine(axis_commands::kStopCommand);
  def_usb::USBDrv_Close();
  claim_.reset();
}

}  // namespace k450
