// What a publisher that died leaves in the registry: its device directory and the sockets of
// both pipes, bound but listened on by nobody.
#ifndef TESTS_STGLINK_DEAD_DEVICE_H
#define TESTS_STGLINK_DEAD_DEVICE_H

#include <string>

namespace stglink_test {

// A socket at `path` that nobody listens on; false when it cannot be made.
bool LeaveDeadSocket(const std::string& path);

// The directory `device` (made when missing) with both pipes' dead sockets, and no presence
// file; false when they cannot be made.
bool LeaveDeadDevice(const std::string& device);

}  // namespace stglink_test

#endif
