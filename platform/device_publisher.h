// The driver's side of a device interface: publishes one device under the registry root,
// with a socket listening on each of its two pipes, and takes it away again. The hosts'
// connections are the controller's to accept (see host_connections.h).
#ifndef PLATFORM_DEVICE_PUBLISHER_H
#define PLATFORM_DEVICE_PUBLISHER_H

#include <memory>
#include <string>

#include "unique_fd.h"
#include "windows_api.h"

namespace platform {

class PublishedDevice {
 public:
  // Publishes the device directory `name` in the class folder of `classGuid` under
  // DeviceRoot(), creating the root (mode 0700) and the folder as needed. A directory of
  // that name left by a publisher that died is taken over, with new sockets and a new
  // presence file. Returns nullptr and sets `error` when the name is not a device name (see
  // device_name.h), the root is not this user's alone, the device is being served already,
  // or the files cannot be made.
  static std::unique_ptr<PublishedDevice> Publish(const GUID& classGuid, const std::string& name,
                                                  std::string& error);

  PublishedDevice(const PublishedDevice&) = delete;
  PublishedDevice& operator=(const PublishedDevice&) = delete;
  // Takes the device away: it is no longer served, and no host can connect to it.
  ~PublishedDevice();

  // The device path, as the host's discovery reports it.
  const std::string& Path() const { return path_; }
  // The non-blocking sockets listening on PIPE00 (what the hosts write) and PIPE01 (what
  // they read).
  int CommandListener() const { return commands_.Get(); }
  int ReplyListener() const { return replies_.Get(); }

 private:
  PublishedDevice(std::string path, UniqueFd classFolder, std::string name, UniqueFd directory,
                  UniqueFd presence, UniqueFd commands, UniqueFd replies);

  std::string path_;
  UniqueFd classFolder_;  // where the device directory `name_` is taken away at the end
  std::string name_;
  UniqueFd directory_;  // locked: one publisher at a time
  UniqueFd presence_;   // locked: the device is served
  UniqueFd commands_;
  UniqueFd replies_;
};

}  // namespace platform

#endif
