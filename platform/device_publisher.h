// The driver's side of a device interface: publishes one device under the registry
// root and gives the controller its ends of the two pipes.
#ifndef PLATFORM_DEVICE_PUBLISHER_H
#define PLATFORM_DEVICE_PUBLISHER_H

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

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

  // Puts all of `bytes` on PIPE01, waiting for room up to `bound`; false when they did not
  // all go in time.
  bool Send(std::string_view bytes, std::chrono::milliseconds bound) const;
  // What the host has written to PIPE00 and the controller has not taken yet, without
  // waiting.
  std::string TakeReceived() const;
  // Takes back what was sent on PIPE01 and the host has not read yet, as a reset of the
  // pipe discards it.
  std::string TakeUnread() const;

 private:
  PublishedDevice(std::string path, UniqueFd classFolder, std::string name, UniqueFd directory,
                  UniqueFd presence, UniqueFd command, UniqueFd reply);

  std::string path_;
  UniqueFd classFolder_;  // where the device directory `name_` is taken away at the end
  std::string name_;
  UniqueFd directory_;  // locked: one publisher at a time
  UniqueFd presence_;   // locked: the device is present
  UniqueFd command_;
  UniqueFd reply_;
};

}  // namespace platform

#endif
