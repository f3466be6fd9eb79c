/*
 * Finds device directories by walking down from the trusted root, one open directory at a time.
 * Opening one path and listing a class both ask for the root anew, then open the class folder and
 * the device directory relative to the level above, so a link at either lower level is not
 * followed. A step that fails yields no descriptor or an empty list, with no reason given.
 */
#include "device_registry.h"

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "device_name.h"

namespace platform {

std::string ClassFolderName(const GUID& g) {
  // Two braces, 32 hex digits and four hyphens make 38 characters, 39 with the terminating null.
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.Data1), unsigned{g.Data2}, unsigned{g.Data3},
                unsigned{g.Data4[0]}, unsigned{g.Data4[1]}, unsigned{g.Data4[2]},
                unsigned{g.Data4[3]}, unsigned{g.Data4[4]}, unsigned{g.Data4[5]},
                unsigned{g.Data4[6]}, unsigned{g.Data4[7]});
  return text;
}

bool IsClassFolderName(std::string_view name) {
  constexpr std::string_view kForm = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
  if (name.size() != kForm.size()) return false;
  for (std::size_t i = 0; i < kForm.size(); ++i) {
    const char c = name[i];
    // Lower-case hex is refused, so a GUID has just one accepted spelling.
    const bool fits =
        kForm[i] == 'X' ? (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') : c == kForm[i];
    if (!fits) return false;
  }
  return true;
}

UniqueFd OpenDirectoryAt(int directory, const std::string& name) {
  return UniqueFd(openat(directory, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

UniqueFd OpenDeviceDirectory(std::string_view devicePath) {
  const std::optional<std::string> root = PlainRoot(DeviceRoot());
  if (!root) return {};
  // The prefix must take in the slash after the root; otherwise the rest would begin with one and
  // the class folder would come out empty.
  const std::string prefix = JoinPath(*root, "");
  if (devicePath.substr(0, prefix.size()) != prefix) return {};
  const std::string_view rest = devicePath.substr(prefix.size());
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return {};
  const std::string_view classFolder = rest.substr(0, slash);
  const std::string_view name = rest.substr(slash + 1);
  if (!IsClassFolderName(classFolder) || !sim::IsDeviceName(name)) return {};

  const UniqueFd rootDirectory = OpenTrustedRoot(*root);
  if (!rootDirectory) return {};
  const UniqueFd classDirectory = OpenDirectoryAt(rootDirectory.Get(), std::string(classFolder));
  if (!classDirectory) return {};
  return OpenDirectoryAt(classDirectory.Get(), std::string(name));
}

std::vector<std::string> ListDevices(const GUID& classGuid, bool servedOnly) {
  std::vector<std::string> devices;
  const std::optional<std::string> root = PlainRoot(DeviceRoot());
  if (!root) return devices;
  const UniqueFd rootDirectory = OpenTrustedRoot(*root);
  if (!rootDirectory) return devices;
  const std::string classFolderName = ClassFolderName(classGuid);
  UniqueFd classDirectory = OpenDirectoryAt(rootDirectory.Get(), classFolderName);
  if (!classDirectory) return devices;
  DIR* folder = fdopendir(classDirectory.Get());
  // Until fdopendir succeeds the descriptor still belongs to classDirectory, so Release must come
  // after this check.
  if (folder == nullptr) return devices;
  classDirectory.Release();  // the folder owns it now

  std::vector<std::string> names;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (sim::IsDeviceName(name)) names.push_back(name);
  }
  // readdir promises no order.
  std::sort(names.begin(), names.end());
  const std::string classFolder = JoinPath(*root, classFolderName);
  for (const std::string& name : names) {
    const UniqueFd device = OpenDirectoryAt(dirfd(folder), name);
    // An entry that is a link, a plain file or already gone is skipped without ending the listing.
    if (!device || (servedOnly && !IsServed(device.Get()))) continue;
    devices.push_back(JoinPath(classFolder, name));
  }
  // Also closes the descriptor that dirfd lends to the loop above.
  closedir(folder);
  return devices;
}

}  // namespace platform
