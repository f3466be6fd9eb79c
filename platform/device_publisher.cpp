#include "device_publisher.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "device_registry.h"
#include "host_session.h"
#include "presence_hold.h"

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

bool IsPlainName(const std::string& name) {
  return IsDeviceName(name) && name.size() <= 200 && name.find('\\') == std::string::npos;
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

// A new FIFO `name` in the device directory, in place of whatever had that name, opened.
UniqueFd MakeFifoAt(int device, const char* name, const std::string& path, std::string& error) {
  unlinkat(device, name, 0);
  if (mkfifoat(device, name, 0600) != 0) {
    error = Reason("cannot create", path + "/" + name);
    return {};
  }
  UniqueFd fifo(openat(device, name, O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (!fifo) error = Reason("cannot open", path + "/" + name);
  return fifo;
}

// A new presence file, with its record held and the file locked, in place of whatever had
// that name. A host that kept the presence file of an earlier publication keeps a file that
// nobody locks or holds again.
struct Presence {
  UniqueFd file;
  std::unique_ptr<PresenceHold> hold;
};
std::optional<Presence> MakePresenceAt(int device, const std::string& path, std::string& error) {
  unlinkat(device, kPresenceDraft, 0);
  Presence presence;
  presence.file.Reset(
      openat(device, kPresenceDraft, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!presence.file) {
    error = Reason("cannot create", path + "/" + kPresenceDraft);
    return std::nullopt;
  }
  presence.hold = PresenceHold::Make(presence.file.Get());
  if (!presence.hold || flock(presence.file.Get(), LOCK_EX | LOCK_NB) != 0 ||
      renameat(device, kPresenceDraft, device, kPresenceFile) != 0) {
    error = Reason("cannot make", path + "/" + kPresenceFile);
    unlinkat(device, kPresenceDraft, 0);
    return std::nullopt;
  }
  return presence;
}

void RemoveDeviceFiles(int device) {
  unlinkat(device, kHostToDevicePipe, 0);
  unlinkat(device, kDeviceToHostPipe, 0);
  unlinkat(device, kSessionFile, 0);
  unlinkat(device, kPresenceFile, 0);
}

// Everything that can be read from the non-blocking `fd` now, without waiting.
std::string TakeAvailable(int fd) {
  std::string taken;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      taken.append(buffer, static_cast<std::size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return taken;  // nothing more for now
    }
  }
}

}  // namespace

std::unique_ptr<PublishedDevice> PublishedDevice::Publish(const GUID& classGuid,
                                                          const std::string& name,
                                                          std::string& error) {
  if (!IsPlainName(name)) {
    error = "not a device name: \"" + name + "\"";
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
  const std::string classFolder = Below(*root, classFolderName);
  UniqueFd classDirectory =
      MakeDirectoryAt(rootDirectory.Get(), classFolderName, classFolder, error);
  if (!classDirectory) return nullptr;
  const std::string path = Below(classFolder, name);
  UniqueFd device = ClaimDeviceDirectory(classDirectory.Get(), name, path, error);
  if (!device) return nullptr;

  // The pipes and the session file first: a host that sees the new presence file finds
  // them beside it.
  UniqueFd command = MakeFifoAt(device.Get(), kHostToDevicePipe, path, error);
  UniqueFd reply;
  SharedRecord<SessionRecord> session;
  std::optional<Presence> presence;
  if (command) reply = MakeFifoAt(device.Get(), kDeviceToHostPipe, path, error);
  if (reply) {
    session = MakeSessionFileAt(device.Get());
    if (!session) error = Reason("cannot create", path + "/" + kSessionFile);
  }
  if (session) presence = MakePresenceAt(device.Get(), path, error);
  if (!presence) {
    RemoveDeviceFiles(device.Get());
    unlinkat(classDirectory.Get(), name.c_str(), AT_REMOVEDIR);
    return nullptr;
  }
  return std::unique_ptr<PublishedDevice>(new PublishedDevice(
      path, std::move(classDirectory), name, std::move(device), std::move(presence->file),
      std::move(presence->hold), std::move(command), std::move(reply), std::move(session)));
}

PublishedDevice::PublishedDevice(std::string path, UniqueFd classFolder, std::string name,
                                 UniqueFd directory, UniqueFd presence,
                                 std::unique_ptr<PresenceHold> hold, UniqueFd command,
                                 UniqueFd reply, SharedRecord<SessionRecord> session)
    : path_(std::move(path)),
      classFolder_(std::move(classFolder)),
      name_(std::move(name)),
      directory_(std::move(directory)),
      presence_(std::move(presence)),
      hold_(std::move(hold)),
      command_(std::move(command)),
      reply_(std::move(reply)),
      session_(std::move(session)) {}

template <typename Move>
PublishedDevice::Transfer PublishedDevice::InSession(Move transfer) {
  const SessionLock lock(*session_);
  Transfer result;
  if (!lock.Held()) {
    result.busy = true;
    return result;
  }
  if (lock.Count() != sessions_) {
    sessions_ = lock.Count();
    result.newSession = true;
  }
  const ssize_t moved = transfer(result.newSession);
  if (moved > 0) {
    result.moved = static_cast<std::size_t>(moved);
  } else if (moved < 0 && errno != EAGAIN && errno != EINTR) {
    result.error = errno;
  }
  return result;
}

PublishedDevice::Transfer PublishedDevice::ReadCommands(char* buffer, std::size_t size) {
  return InSession([&](bool) { return read(command_.Get(), buffer, size); });
}

PublishedDevice::Transfer PublishedDevice::WriteReplies(std::string_view bytes) {
  return InSession([&](bool newSession) -> ssize_t {
    // Those bytes were the earlier session's.
    if (newSession || bytes.empty()) return 0;
    return write(reply_.Get(), bytes.data(), bytes.size());
  });
}

bool PublishedDevice::Send(std::string_view bytes, std::chrono::milliseconds bound) const {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!bytes.empty()) {
    const ssize_t put = write(reply_.Get(), bytes.data(), bytes.size());
    if (put > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(put));
      continue;
    }
    if (put < 0 && errno != EAGAIN && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    pollfd entry{reply_.Get(), POLLOUT, 0};
    poll(&entry, 1, 20);
  }
  return true;
}

std::string PublishedDevice::TakeReceived() const { return TakeAvailable(command_.Get()); }

std::string PublishedDevice::TakeUnread() const { return TakeAvailable(reply_.Get()); }

PublishedDevice::~PublishedDevice() {
  RemoveDeviceFiles(directory_.Get());
  // Through the folder it was made in, so a root spelled relative or changed meanwhile
  // cannot point the removal elsewhere.
  unlinkat(classFolder_.Get(), name_.c_str(), AT_REMOVEDIR);
  command_.Reset();
  reply_.Reset();
  session_.Reset();
  hold_.reset();  // the host's transfers fail from here on
  presence_.Reset();
  directory_.Reset();  // and the next publisher may come
}

}  // namespace platform
