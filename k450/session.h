// One open controller: its claim, its identity, the exchange lock under which one line (and
// its reply) goes at a time, the axes' drive profiles and last moves, and what the waits in
// progress share (their count, the cancel).
#ifndef K450_SESSION_H
#define K450_SESSION_H

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "axis_status.h"
#include "controller_claim.h"
#include "drive_profile.h"

namespace k450 {

inline constexpr int kAxes = 6;

using Clock = std::chrono::steady_clock;
// When a wait gives up; nothing for no bound.
using Deadline = std::optional<Clock::time_point>;

// What an axis looked like just before a move, to tell afterwards how it went.
struct Snapshot {
  AxisStatus status;
  std::int32_t position = 0;
};

// The last move this session started on an axis, until a wait has told its outcome.
struct MoveRecord {
  bool origin = false;  // an origin return, which may have nothing to do
  Snapshot before;
  Deadline deadline;                       // the bound of its wait, from its start
  std::optional<std::uint64_t> pollsFrom;  // the cancel count when polling began
  bool seenMoving = false;                 // a status read since its start showed it moving
};

class Session {
 public:
  Session(std::unique_ptr<controller_claim::Claim> claim, std::string identity);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const std::string& Identity() const { return identity_; }

  // One exchange each, under the exchange lock held for exactly that exchange. Failures set
  // the detail: K450_E_SEND, K450_E_NO_REPLY, K450_E_NOT_OPEN once closed.
  std::int32_t Send(const std::string& line);
  // Send for a jog's line: the jog is this session's until the stop command goes out, and a
  // close sends it if it has not.
  std::int32_t SendJog(const std::string& line);
  std::int32_t Query(const std::string& line, std::string& reply);

  // Reads through Query: SB3, SB1 and SB2 in that order; SB1 alone; the position count.
  std::int32_t ReadStatus(int axis, AxisStatus& status);
  std::int32_t ReadSB1(int axis, std::int16_t& sb1);
  std::int32_t ReadPosition(int axis, std::int32_t& position);
  std::int32_t ReadSnapshot(int axis, Snapshot& snapshot);

  // Axes 1 to 6.
  DriveProfile Profile(int axis) const;
  void SetProfile(int axis, const DriveProfile& profile);
  std::optional<MoveRecord> Move(int axis) const;
  void SetMove(int axis, std::optional<MoveRecord> move);
  // Notes in the record (if any) that the axis was seen moving.
  void NoteMoving(int axis);
  // Marks the record's polling begun at the cancel count `count` (wait_poll), unless begun.
  std::uint64_t PollsFrom(int axis, std::uint64_t count);

  // Waits. A wait enters (false once the session is closing) and leaves; the cancel count
  // grows with each cancel; Pause sleeps up to `pause`, or less when the count passes
  // `count`, and tells whether the count is still `count`.
  bool EnterWait(std::uint64_t& count);
  void LeaveWait();
  std::uint64_t CancelCount() const;
  bool Pause(std::uint64_t count, std::chrono::milliseconds pause);
  void Cancel();

  // Cancels the waits in progress and lets them end (each sends the stop command), ends a
  // jog that this session started with the stop command (a jog runs only while its program
  // holds it), then closes the driver connection and gives up the claim. Later exchanges
  // give K450_E_NOT_OPEN.
  void Close();

 private:
  // Reads and drops what the controller sends until it is silent for one read; false when it
  // keeps sending. Under exchange_.
  bool DropStaleReplies();

  const std::string identity_;

  std::mutex exchange_;  // one exchange at a time
  bool closed_ = false;  // under exchange_
  // Under exchange_: an exchange ended without its whole reply, or a query went out as a
  // plain line, and a reply may still come that would be read as the next query's; the next
  // query drops what is waiting first.
  bool outOfStep_ = false;
  bool jogging_ = false;  // under exchange_: a jog went out, and no stop command since
  std::unique_ptr<controller_claim::Claim> claim_;  // under exchange_; given up at close

  mutable std::mutex state_;
  std::array<DriveProfile, kAxes> profiles_{};
  std::array<std::optional<MoveRecord>, kAxes> moves_{};

  mutable std::mutex waits_;
  std::condition_variable waitsChanged_;
  std::uint64_t cancels_ = 0;
  int waiting_ = 0;
  bool closing_ = false;
};

}  // namespace k450

#endif
