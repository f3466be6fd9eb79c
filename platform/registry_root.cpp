/*
 * Picks a directory path from the environment, reduces it to plain form and opens it under
 * ownership and mode checks. The plain form has to come before the open, because O_NOFOLLOW
 * refuses a link only in the last component and a trailing "/" or "/." would let one through.
 */
#include "registry_root.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace platform {

std::string DeviceRoot() {
  // A variable set to the empty string counts as unset, so the next choice is tried.
  if (const char* root = std::getenv("STGLINK_DEVICE_ROOT"); root != nullptr && *root != '\0') {
    return root;
  }
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime != nullptr && *runtime != '\0') {
    return std::string(runtime) + "/stglink";
  }
  return "/tmp/stglink-" + std::to_string(geteuid());
}

std::optional<std::string> PlainRoot(const std::string& root) {
  if (root.empty()) return std::nullopt;
  std::string plain = root.front() == '/' ? "/" : "";
  std::string_view rest = root;
  // "/run//a/./b/" becomes "/run/a/b"; a relative "a/b" stays relative.
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view component = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    if (component.empty() || component == ".") continue;
    if (component == "..") return std::nullopt;
    if (!plain.empty() && plain.back() != '/') plain.push_back('/');
    plain.append(component);
  }
  return plain.empty() ? "." : plain;
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  return !directory.empty() && directory.back() == '/' ? directory + name : directory + "/" + name;
}

UniqueFd OpenTrustedRoot(const std::string& plainRoot) {
  UniqueFd root(open(plainRoot.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  if (!root || fstat(root.Get(), &info) != 0) return {};
  // Checked on the descriptor, so the answers describe the directory opened even if its path is
  // renamed meanwhile.
  if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
      (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return {};
  }
  return root;
}

}  // namespace platform
