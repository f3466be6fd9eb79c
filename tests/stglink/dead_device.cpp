#include "dead_device.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "socket_at.h"
#include "unique_fd.h"

namespace stglink_test {

bool LeaveDeadSocket(const std::string& path) {
  const std::filesystem::path where(path);
  const platform::UniqueFd directory(
      open(where.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The listener closes at once; its socket file stays.
  return directory && platform::ListenAt(directory.Get(), where.filename().c_str());
}

bool LeaveDeadDevice(const std::string& device) {
  if (mkdir(device.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return LeaveDeadSocket(device + "/PIPE00") && LeaveDeadSocket(device + "/PIPE01");
}

}  // namespace stglink_test
