// The registry root: where it is, how its name is read, and when a host may trust it.
#ifndef PLATFORM_REGISTRY_ROOT_H
#define PLATFORM_REGISTRY_ROOT_H

#include <optional>
#include <string>

#include "unique_fd.h"

namespace platform {

// The registry root as the environment names it: $STGLINK_DEVICE_ROOT, else
// $XDG_RUNTIME_DIR/stglink, else /tmp/stglink-<uid>.
std::string DeviceRoot();

// `root` written plainly: repeated "/" and "." components dropped and no "/" at the end, so
// that the last component is the directory itself ("link/." becomes "link"). Nothing for an
// empty name or one with a ".." component, whose meaning after a link differs from how it
// reads.
std::optional<std::string> PlainRoot(const std::string& root);

// The path of `name` inside the directory `directory`: the two joined by one "/".
std::string JoinPath(const std::string& directory, const std::string& name);

// The plainly written root `plainRoot`, opened, when it is a directory (not a link to one)
// owned by this user that nobody else can write; else no descriptor.
UniqueFd OpenTrustedRoot(const std::string& plainRoot);

}  // namespace platform

#endif
