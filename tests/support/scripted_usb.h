// A link-time stand-in for the panel's declarations of the transport library
// (def_usb::USBDrv_Read and USBDrv_Write), for in-process tests of the line framing and its
// fuzz target: each call takes the next step of a script of C++ values and records what
// the framing can see of it. A program that links it links the framing's own source
// (link/line_framing.cpp) and not the shipped def_usb, which binds libstglink.so by
// name at run time. Binding and the library's ABI are tested with the fake libstglink.so
// (tests/fake_stglink) instead.
#ifndef TESTS_SUPPORT_SCRIPTED_USB_H
#define TESTS_SUPPORT_SCRIPTED_USB_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scripted_usb {

// One scripted read, made `times` times in a row.
struct ReadStep {
  std::int32_t result = 1;
  std::string bytes{};  // written at the start of the buffer, no more than it holds
  // The count read that the library reports; nullopt: as many as were written.
  std::optional<std::uint32_t> reportedCount{};
  bool setsCount = true;  // false: the count variable is left as it was passed
  std::uint32_t times = 1;
  std::chrono::milliseconds wait{0};  // how long the call takes before it returns
};

// One scripted write: its result. The count written is every byte asked when the result
// is nonzero, else 0.
struct WriteStep {
  std::int32_t result = 1;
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

// The reads and writes that the next calls get. A read beyond its script fails with no
// bytes (as a driver whose read times out); a write beyond its script writes every byte.
void Start(std::vector<ReadStep> reads, std::vector<WriteStep> writes = {});

// The reads made since Start, and the bytes their successful reads delivered, in order.
const std::vector<ReadRecord>& Reads();
const std::string& Delivered();
// The bytes of each write since Start, in order.
const std::vector<std::string>& Writes();

}  // namespace scripted_usb

#endif
