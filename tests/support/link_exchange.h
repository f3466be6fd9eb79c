// Talking to a controller through the transport library's own functions (stglink.h), as a
// host does: bytes out in one write, replies read in pieces of up to 256 bytes. Linked
// into a program together with the library it is to go through.
#ifndef TESTS_SUPPORT_LINK_EXCHANGE_H
#define TESTS_SUPPORT_LINK_EXCHANGE_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace test_support {

// Every byte of `bytes` through USBDrv_Write in one call; false unless all of them went.
bool WriteThroughLink(std::string_view bytes);
// `line` and a carriage return, in one write.
bool SendLine(std::string_view line);

// One read of up to 256 bytes: what it brought, or nothing when it failed.
std::optional<std::string> ReadOnce();
// Reads until `count` bytes came, never asking for more than are still missing, or until a
// read fails; returns what came.
std::string ReadThroughLink(std::size_t count);
// Reads into `replies` (emptied first) until `lines` carriage returns have come; false when
// a read failed first, `replies` then holding what came.
bool ReadReplies(std::string& replies, int lines = 1);
// The same, returning what came.
std::string ReadReplies(int lines = 1);

// SendLine, then its `lines` replies (a line that gets no reply is sent with 0); empty
// when the line could not be sent.
std::string Ask(std::string_view line, int lines = 1);
// `bytes` (their carriage returns included) in one write, then into `reply` up to and
// including the next carriage return; false when either fails.
bool Exchange(std::string_view bytes, std::string& reply);

}  // namespace test_support

#endif
