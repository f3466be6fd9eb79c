#include "device_publisher.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "device_registry.h"

namespace platform {
namespace {

std::string Reason(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

bool MakeDirectory(const std::string& path, std::string& error) {
  if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return true;
  error = Reason("cannot create", path);
  return false;
}

bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.size() <= 200 &&
         name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

void RemoveDeviceFiles(const std::string& path) {
  unlink((path + "/" + kHostToDevicePipe).c_str());
  unlink((path + "/" + kDeviceToHostPipe).c_str());
  unlink((path + "/" + kPresenceFile).c_str());
}

bool MakeFifo(const std::string& path, std::string& error) {
  unlink(path.c_str());
  if (mkfifo(path.c_str(), 0600) == 0) return true;
  error = Reason("cannot create", path);
  return false;
}

int OpenFifo(const std::string& path, std::string& error) {
  const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) error = Reason("cannot open", path);
  return fd;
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
  const std::string root = DeviceRoot();
  if (!MakeDirectory(root, error)) return nullptr;
  if (!IsTrustedRoot(root)) {
    error = "the device root " + root +
            " must be a directory of this user's that nobody else can write";
    return nullptr;
  }
  const std::string classFolder = root + "/" + ClassFolderName(classGuid);
  const std::string path = classFolder + "/" + name;
  if (!MakeDirectory(classFolder, error) || !MakeDirectory(path, error)) return nullptr;

  const std::string presencePath = path + "/" + kPresenceFile;
  const int presence = open(presencePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (presence < 0) {
    error = Reason("cannot create", presencePath);
    return nullptr;
  }
  if (flock(presence, LOCK_EX | LOCK_NB) != 0) {
    // A host may be testing the lock this very moment; a publisher holds it for good.
    bool locked = false;
    for (int attempt = 0; attempt < 50 && !locked; ++attempt) {
      usleep(2000);
      locked = flock(presence, LOCK_EX | LOCK_NB) == 0;
    }
    if (!locked) {
      close(presence);
      error = "the device " + path + " is being served already";
      return nullptr;
    }
  }
  const std::string commandPath = path + "/" + kHostToDevicePipe;
  const std::string replyPath = path + "/" + kDeviceToHostPipe;
  int command = -1;
  int reply = -1;
  if (MakeFifo(commandPath, error) && MakeFifo(replyPath, error)) {
    command = OpenFifo(commandPath, error);
    if (command >= 0) reply = OpenFifo(replyPath, error);
  }
  if (reply < 0) {
    if (command >= 0) close(command);
    RemoveDeviceFiles(path);
    rmdir(path.c_str());
    close(presence);
    return nullptr;
  }
  return std::unique_ptr<PublishedDevice>(new PublishedDevice(path, presence, command, reply));
}

PublishedDevice::PublishedDevice(std::string path, int presence, int command, int reply)
    : path_(std::move(path)), presence_(presence), command_(command), reply_(reply) {}

bool PublishedDevice::Send(std::string_view bytes, std::chrono::milliseconds bound) const {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!bytes.empty()) {
    const ssize_t put = write(reply_, bytes.data(), bytes.size());
    if (put > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(put));
      continue;
    }
    if (put < 0 && errno != EAGAIN && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    pollfd entry{reply_, POLLOUT, 0};
    poll(&entry, 1, 20);
  }
  return true;
}

std::string PublishedDevice::TakeReceived() const { return TakeAvailable(command_); }

std::string PublishedDevice::TakeUnread() const { return TakeAvailable(reply_); }

PublishedDevice::~PublishedDevice() {
  RemoveDeviceFiles(path_);
  rmdir(path_.c_str());
  close(command_);
  close(reply_);
  close(presence_);  // releases the presence lock last
}

}  // namespace platform
