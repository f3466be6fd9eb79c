// The library's side of a transfer, for tests that check what reaches the controller and
// what comes back.
#ifndef TESTS_STGLINK_THROUGH_LINK_H
#define TESTS_STGLINK_THROUGH_LINK_H

#include <cstddef>
#include <string>
#include <string_view>

namespace stglink_test {

// Every byte of `bytes` through USBDrv_Write.
bool WriteThroughLink(std::string_view bytes);
// Reads through USBDrv_Read until `count` bytes came or a read fails; returns what came.
std::string ReadThroughLink(std::size_t count);

}  // namespace stglink_test

#endif
