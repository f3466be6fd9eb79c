// The library's own descriptors of a device's pipes, found among this process's descriptors:
// the connected sockets whose other end is a controller's end of a pipe of that name.
#ifndef TESTS_STGLINK_LIBRARY_DESCRIPTOR_H
#define TESTS_STGLINK_LIBRARY_DESCRIPTOR_H

#include <string>
#include <vector>

namespace stglink_test {

// The descriptors connected to a pipe named `pipe` ("PIPE00" or "PIPE01") of any device.
std::vector<int> LibraryDescriptorsOf(const std::string& pipe);

// What waits unread on the connected socket `fd`, looked at without taking it.
std::string Unread(int fd);

}  // namespace stglink_test

#endif
