// The framing of the conversation with the controller: one command line out, one
// reply line in. The bytes are already in the system's 8-bit code page; the forms
// convert the text.
#ifndef PANEL_LINK_LINE_FRAMING_H
#define PANEL_LINK_LINE_FRAMING_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace line_framing {

// The longest piece asked of the library in one read.
inline constexpr std::uint32_t kReadPiece = 256;

// The most bytes of one reply line that are kept. A controller's replies are a number or
// its identity, a few dozen bytes; even a number of a few hundred thousand digits fits
// several times over. A peer that sends more before its carriage return is not a
// controller answering: what it sends beyond this is read and dropped, so a flood costs
// no more than this much memory and its conversion to text stays quick.
inline constexpr std::size_t kMaxReplyBytes = std::size_t{1} << 20;

// Appends one carriage return to the line and hands it to USBDrv_Write in one call.
// Returns the low 16 bits of the library's result: 1 when written, 0 when not.
std::int16_t SendLine(const std::string& line);

// Reads the reply line: the bytes before the first carriage return, read in pieces of
// up to 256 bytes. True when the carriage return came; false when a read failed or a
// read that did not end the line completed one second or more after the call began
// (measured on a monotonic clock). `reply` holds every byte received before the end
// either way, up to kMaxReplyBytes; bytes after the carriage return in the same read are
// dropped. A line longer than kMaxReplyBytes is no reply: it is read to its carriage
// return (or the deadline) like any other, its first kMaxReplyBytes bytes stay in
// `reply`, and the result is false, as a cut-down reply is not the one that was sent.
bool ReceiveLine(std::string& reply);

}  // namespace line_framing

#endif
