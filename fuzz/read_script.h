// How the framing target's input scripts the library's reads.
//
// The input is a sequence of steps, each:
//   op     bits 0-2  the result: 1, 1, -1, 0x00018000, 0x7FFF0001 (success: low 16 bits
//                    not 0), 0, 0x00010000, 0xFFFF0000 (failure: low 16 bits 0)
//          bits 3-4  the count read reported: 0 as many as written; 1 that plus the
//                    count byte; 2 a large count chosen by the count byte: 257, 4096,
//                    0x80000000, 0xFFFFFFFF; 3 the count variable is not set
//          bit 5     the step is repeated, as the repeat byte r says: 1 + (r & 31)
//                    times, or a flood: 4096 + 16 * (r - 240) times for r from 240 on
//          bits 6-7  the bytes written: 0 a length byte, then that many bytes; 1 the next
//                    256 bytes; 2 none; 3 a length byte and a fill byte: that many copies
//                    of it
//   then, as the op asks: the count byte, the repeat byte, the length byte, the fill
//   byte, the bytes. A step whose bytes run past the input takes what is left; a step
//   cut short before its bytes is dropped. At most kMaxReads reads in all; after the
//   script every read fails.
#ifndef FUZZ_READ_SCRIPT_H
#define FUZZ_READ_SCRIPT_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scripted_usb.h"

namespace fuzz {

// A flood of full reads fills a kept reply line (4096 reads of 256 bytes) and may go on
// past it; the input cannot ask for many more reads than that.
inline constexpr std::uint32_t kFloodReads = 4096;
inline constexpr std::uint32_t kMaxReads = 6000;

std::vector<scripted_usb::ReadStep> ReadScript(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz

#endif
