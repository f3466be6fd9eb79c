/*
 * Wraps the library's transfer calls so that a test sees a short write as false and a failed read
 * as a shorter string.
 */
#include "through_link.h"

#include <algorithm>

#include "stglink.h"

namespace stglink_test {

bool WriteThroughLink(std::string_view bytes) {
  STGLINK_DWORD written = 0;
  return USBDrv_Write(bytes.data(), static_cast<STGLINK_DWORD>(bytes.size()), &written) != 0 &&
         written == bytes.size();
}

std::string ReadThroughLink(std::size_t count) {
  std::string received;
  while (received.size() < count) {
    char buffer[256];
    // For a `count` of 300, asks for 256 at first, then only for what is missing.
    const auto want = static_cast<STGLINK_DWORD>(std::min(sizeof buffer, count - received.size()));
    STGLINK_DWORD got = 0;
    if (USBDrv_Read(buffer, want, &got) == 0) break;
    received.append(buffer, got);
  }
  return received;
}

}  // namespace stglink_test
