#include "device_publisher.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "device_name.h"
#include "device_registry.h"
#include "socket_at.h"

namespace platform {
namespace {

// The presence file is made under this name and locked before it takes the place of the
// one that a dead publisher left, so that a host never sees a new one unlocked.
constexpr const char* kPresenceDraft = "present.new";

// How many times a publisher tries to claim the device directory: the publisher that went
// before may take the directory away between this one's open and its lock.
constexpr int kClaimAttempts = 5;

std::string Reason(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// True when the entry `name` of `directory` is the file open as `fd`.
bool IsEntry(int directory, const std::string& name, int fd) {
  struct stat named {};
  struct stat opened {};
  return fstatat(directory, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// The directory `name` in `parent` (at `path`), made as needed and opened.
UniqueFd MakeDirectoryAt(int parent, const std::string& name, const std::string& path,
                         std::string& error) {
  if (mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) {
    error = Reason("cannot create", path);
    return {};
  }
  UniqueFd directory = OpenDirectoryAt(parent, name);
  if (!directory) error = Reason("cannot open the directory", path);
  return directory;
}

// The device directory `name` in the class folder, made as needed, opened and locked: one
// publisher at a time serves a device, and the lock is held for as long as it serves.
UniqueFd ClaimDeviceDirectory(int classFolder, const std::string& name, const std::string& path,
                              std::string& error) {
  for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
    UniqueFd device = MakeDirectoryAt(classFolder, name, path, error);
    if (!device) {
      if (errno == ENOENT) continue;  // taken away between making and opening it
      return {};
    }
    if (flock(device.Get(), LOCK_EX | LOCK_NB) != 0) {
      error = errno == EWOULDBLOCK ? "the device " + path + " is being served already"
                                   : Reason("cannot lock", path);
      return {};
    }
    if (IsEntry(classFolder, name, device.Get())) return device;
  }
  error = "the device directory " + path + " keeps changing";
  return {};
}

// A socket listening on `name` in the device directory, in place of whatever had that name.
UniqueFd ListenOn(int device, const char* name, const std::string& path, std::string& error) {
  UniqueFd listener = ListenAt(device, name);
  if (!listener) error = Reason("cannot listen on", path + "/" + name);
  return listener;
}

// A new presence file, locked, in place of whatever had that name.
UniqueFd MakePresenceAt(int device, const std::string& path, std::string& error) {
  unlinkat(device, kPresenceDraft, 0);
  UniqueFd presence(
      openat(device, kPresenceDraft, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!presence) {
    error = Reason("cannot create", path + "/" + kPresenceDraft);
    return {};
  }
  if (flock(presence.Get(), LOCK_EX | LOCK_NB) != 0 ||
      renameat(device, kPresenceDraft, device, kPresenceFile) != 0) {
    error = Reason("cannot make", path + "/" + kPresenceFile);
    unlinkat(device, kPresenceDraft, 0);
    return {};
  }
  return presence;
}

void RemoveDeviceFiles(int device) {
  unlinkat(device, kHostToDevicePipe, 0);
  unlinkat(device, kDeviceToHostPipe, 0);
  unlinkat(device, kPresenceFile, 0);
}

}  // namespace

std::unique_ptr<PublishedDevice> PublishedDevice::Publish(const GUID& classGuid,
                                                          const std::string& name,
                                                          std::string& error) {
  if (!sim::IsDeviceName(name)) {
    error = sim::NotADeviceName(name);
    return nullptr;
  }
  const std::string namedRoot = DeviceRoot();
  const std::optional<std::string> root = PlainRoot(namedRoot);
  if (!root) {
    error = "the device root \"" + namedRoot + "\" must be named without \"..\"";
    return nullptr;
  }
  if (mkdir(root->c_str(), 0700) != 0 && errno != EEXIST) {
    error = Reason("cannot create", *root);
    return nullptr;
  }
  const UniqueFd rootDirectory = OpenTrustedRoot(*root);
  if (!rootDirectory) {
    error = "the device root " + *root +
            " must be a directory of this user's that nobody else can write";
    return nullptr;
  }
  const std::string classFolderName = ClassFolderName(classGuid);
  const std::string classFolder = JoinPath(*root, classFolderName);
  UniqueFd classDirectory =
      MakeDirectoryAt(rootDirectory.Get(), classFolderName, classFolder, error);
  if (!classDirectory) return nullptr;
  const std::string path = JoinPath(classFolder, name);
  UniqueFd device = ClaimDeviceDirectory(classDirectory.Get(), name, path, error);
  if (!device) return nullptr;

  // The sockets first: a host that sees the new presence file finds them listening.
  UniqueFd commands = ListenOn(device.Get(), kHostToDevicePipe, path, error);
  UniqueFd replies;
  UniqueFd presence;
  if (commands) replies = ListenOn(device.Get(), kDeviceToHostPipe, path, error);
  if (replies) presence = MakePresenceAt(device.Get(), path, error);
  if (!presence) {
    RemoveDeviceFiles(device.Get());
    unlinkat(classDirectory.Get(), name.c_str(), AT_REMOVEDIR);
    return nullptr;
  }
  return std::unique_ptr<PublishedDevice>(
      new PublishedDevice(path, std::move(classDirectory), name, std::move(device),
                          std::move(presence), std::move(commands), std::move(replies)));
}

PublishedDevice::PublishedDevice(std::string path, UniqueFd classFolder, std::string name,
                                 UniqueFd directory, UniqueFd presence, UniqueFd commands,
                                 UniqueFd replies)
    : path_(std::move(path)),
      classFolder_(std::move(classFolder)),
      name_(std::move(name)),
      directory_(std::move(directory)),
      presence_(std::move(presence)),
      commands_(std::move(commands)),
      replies_(std::move(replies)) {}

PublishedDevice::~PublishedDevice() {
  RemoveDeviceFiles(directory_.Get());
  // Through the folder it was made in, so a root spelled relative or changed meanwhile
  // cannot point the removal elsewhere.
  unlinkat(classFolder_.Get(), name_.c_str(), AT_REMOVEDIR);
  // Connections still waiting to be accepted are refused with their listeners.
  commands_.Reset();
  replies_.Reset();
  presence_.Reset();   // no longer served
  directory_.Reset();  // and the next publisher may come
}

}  // namespace platform
