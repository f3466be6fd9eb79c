// A link-time stand-in for the panel's declarations of the transport library
// (def_usb::USBDrv_Read and USBDrv_Write), for the framing target only: each read takes
// the next step of a script and records what the framing can see of it. The shipped
// def_usb, which binds libstglink.so by name at run time, is not in the fuzz binary.
#ifndef FUZZ_SCRIPTED_USB_H
#define FUZZ_SCRIPTED_USB_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace scripted_usb {

// One scripted read, made `times` times in a row.
struct ReadStep {
  std::int32_t result = 1;
  std::string bytes;                // written at the start of the buffer
  bool setsCount = true;            // false: the count variable is left as it was passed
  std::uint32_t reportedCount = 0;  // the count read that the library reports
  std::uint32_t times = 1;
};

// What one read call did: its result, the count the framing asked, and where in
// Delivered() the bytes that the framing may take from the buffer stand: as many as
// reported, never more than it asked. A failed read delivers nothing.
struct ReadRecord {
  bool succeeded = false;
  std::uint32_t countAsked = 0;
  std::size_t begin = 0;
  std::size_t size = 0;
};

// The reads that the next calls get; a call beyond the script fails with no bytes.
void Start(std::vector<ReadStep> steps);

// The calls made since Start, and the bytes their successful reads delivered, in order.
const std::vector<ReadRecord>& Reads();
const std::string& Delivered();

}  // namespace scripted_usb

#endif
