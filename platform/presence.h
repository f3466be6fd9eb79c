// Whether a device is served: its publisher holds an exclusive flock on the regular file
// "present" in the device directory for as long as it serves. Anything else of that name
// means not served.
#ifndef PLATFORM_PRESENCE_H
#define PLATFORM_PRESENCE_H

namespace platform {

inline constexpr const char* kPresenceFile = "present";

// True while a publisher holds its lock on the presence file of the open device directory
// `deviceDirectory`. Never opens anything but a regular file, and never waits.
bool IsServed(int deviceDirectory);

}  // namespace platform

#endif
