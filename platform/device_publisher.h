// The driver's side of a device interface: publishes one device under the registry
// root and gives the controller its ends of the two pipes.
#ifndef PLATFORM_DEVICE_PUBLISHER_H
#define PLATFORM_DEVICE_PUBLISHER_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host_session.h"
#include "presence_hold.h"
#include "shared_record.h"
#include "unique_fd.h"
#include "windows_api.h"

namespace platform {

class PublishedDevice {
 public:
  // Publishes the device directory `name` in the class folder of `classGuid` under
  // DeviceRoot(), creating the root (mode 0700) and the folder as needed. A directory of
  // that name left by a publisher that died is taken over, with new pipes and a new
  // presence file, so that the host's handles of the earlier publication stay dead.
  // Returns nullptr and sets `error` when the name is not a plain directory name, the root
  // is not this user's alone, the device is being served already, or the files cannot be
  // made.
  static std::unique_ptr<PublishedDevice> Publish(const GUID& classGuid, const std::string& name,
                                                  std::string& error);

  PublishedDevice(const PublishedDevice&) = delete;
  PublishedDevice& operator=(const PublishedDevice&) = delete;
  // Takes the device away: the host's transfers fail from then on.
  ~PublishedDevice();

  // The device path, as the host's discovery reports it.
  const std::string& Path() const { return path_; }
  // The controller's end of PIPE00 (what the host writes), non-blocking.
  int CommandFd() const { return command_.Get(); }
  // The controller's end of PIPE01 (what the host reads), non-blocking.
  int ReplyFd() const { return reply_.Get(); }

  // One transfer of the controller's, made under the session lock (see host_session.h).
  struct Transfer {
    // Bytes moved; 0 when the pipe had none or no room, or nothing was tried.
    std::size_t moved = 0;
    // The errno of a transfer that failed; 0 when none did.
    int error = 0;
    // A host has begun a new session since the last transfer. What the controller still
    // holds for the earlier one (replies not sent, the part of a line) is not the new
    // host's: a write then moves nothing, and the bytes of a read are the new host's.
    bool newSession = false;
    // A host is beginning its session this moment: nothing was tried; try again shortly.
    bool busy = false;
  };
  // Reads what the host has written to PIPE00, up to `size` bytes, without waiting.
  Transfer ReadCommands(char* buffer, std::size_t size);
  // Puts as much of `bytes` on PIPE01 as there is room for, without waiting.
  Transfer WriteReplies(std::string_view bytes);

  // Puts all of `bytes` on PIPE01, waiting for room up to `bound`; false when they did not
  // all go in time. Outside the host's sessions: for tests that script exact bytes.
  bool Send(std::string_view bytes, std::chrono::milliseconds bound) const;
  // What the host has written to PIPE00 and the controller has not taken yet, without
  // waiting.
  std::string TakeReceived() const;
  // Takes back what was sent on PIPE01 and the host has not read yet, as a reset of the
  // pipe discards it.
  std::string TakeUnread() const;

 private:
  PublishedDevice(std::string path, UniqueFd classFolder, std::string name, UniqueFd directory,
                  UniqueFd presence, std::unique_ptr<PresenceHold> hold, UniqueFd command,
                  UniqueFd reply, SharedRecord<SessionRecord> session);
  // Takes the session lock and looks for a new session; `transfer` moves the bytes.
  template <typename Move>
  Transfer InSession(Move transfer);

  std::string path_;
  UniqueFd classFolder_;  // where the device directory `name_` is taken away at the end
  std::string name_;
  UniqueFd directory_;                  // locked: one publisher at a time
  UniqueFd presence_;                   // locked: the device is present
  std::unique_ptr<PresenceHold> hold_;  // the record held: the device is present
  UniqueFd command_;
  UniqueFd reply_;
  SharedRecord<SessionRecord> session_;
  std::uint64_t sessions_ = 0;  // the host sessions begun, as last seen
};

}  // namespace platform

#endif
