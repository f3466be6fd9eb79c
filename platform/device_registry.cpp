#include "device_registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace platform {

std::string DeviceRoot() {
  if (const char* root = std::getenv("STGLINK_DEVICE_ROOT"); root != nullptr && *root != '\0') {
    return root;
  }
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime != nullptr && *runtime != '\0') {
    return std::string(runtime) + "/stglink";
  }
  return "/tmp/stglink-" + std::to_string(geteuid());
}

std::string ClassFolderName(const GUID& g) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.Data1), unsigned{g.Data2}, unsigned{g.Data3},
                unsigned{g.Data4[0]}, unsigned{g.Data4[1]}, unsigned{g.Data4[2]},
                unsigned{g.Data4[3]}, unsigned{g.Data4[4]}, unsigned{g.Data4[5]},
                unsigned{g.Data4[6]}, unsigned{g.Data4[7]});
  return text;
}

bool IsTrustedRoot(const std::string& root) {
  struct stat info {};
  if (lstat(root.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool IsPresent(const std::string& deviceDirectory) {
  const std::string lockPath = deviceDirectory + "/" + kPresenceFile;
  const int fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  // A shared lock is refused only while the publisher holds its exclusive one.
  const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0;
  close(fd);
  return held;
}

std::vector<std::string> ListDevices(const GUID& classGuid, bool presentOnly) {
  std::vector<std::string> devices;
  const std::string root = DeviceRoot();
  if (!IsTrustedRoot(root)) return devices;
  const std::string classFolder = root + "/" + ClassFolderName(classGuid);
  DIR* folder = opendir(classFolder.c_str());
  if (folder == nullptr) return devices;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    names.push_back(name);
  }
  closedir(folder);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::string path = classFolder + "/" + name;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
    if (presentOnly && !IsPresent(path)) continue;
    devices.push_back(std::move(path));
  }
  return devices;
}

}  // namespace platform
