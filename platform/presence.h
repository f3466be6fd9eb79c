// Whether a device is being served: its publisher holds an exclusive flock on the regular
// file "present" in the device directory for as long as it serves. Anything else of that
// name means not present.
#ifndef PLATFORM_PRESENCE_H
#define PLATFORM_PRESENCE_H

#include "unique_fd.h"

namespace platform {

inline constexpr const char* kPresenceFile = "present";

// The presence file of the open device directory `deviceDirectory`, opened for reading
// when it is a regular file; no descriptor otherwise. Never opens anything else of that
// name, and never waits.
UniqueFd OpenPresence(int deviceDirectory);

// True while a publisher holds its lock on the open presence file `presence`. A publisher
// that takes a device over makes a new presence file, so this stays false for the file of
// a publication that has ended.
bool PublisherHolds(int presence);

}  // namespace platform

#endif
