/*
 * Each write goes out in one call and counts as sent only when the library reports every byte. The
 * reading functions all collect through ReadPiece, which appends to the caller's string, so bytes
 * that came before a failure are kept. A failed read is not retried: it ends the loop that made
 * it.
 */
#include "link_exchange.h"

#include <algorithm>

#include "stglink.h"

namespace test_support {
namespace {

constexpr std::size_t kReadPiece = 256;

// One read of up to `want` bytes (at most a piece), appended to `received`; false when the
// read failed.
bool ReadPiece(std::string& received, std::size_t want) {
  char buffer[kReadPiece];
  const std::size_t asked = std::min(want, sizeof buffer);
  STGLINK_DWORD got = 0;
  if (USBDrv_Read(buffer, static_cast<STGLINK_DWORD>(asked), &got) == 0) return false;
  // Capped at what was asked, so an overstated count takes nothing from past the buffer.
  received.append(buffer, std::min<std::size_t>(got, asked));
  return true;
}

}  // namespace

bool WriteThroughLink(std::string_view bytes) {
  STGLINK_DWORD written = 0;
  return USBDrv_Write(bytes.data(), static_cast<STGLINK_DWORD>(bytes.size()), &written) != 0 &&
         written == bytes.size();
}

bool SendLine(std::string_view line) {
  std::string bytes(line);
  bytes += '\r';
  return WriteThroughLink(bytes);
}

std::optional<std::string> ReadOnce() {
  std::string piece;
  if (!ReadPiece(piece, kReadPiece)) return std::nullopt;
  return piece;
}

std::string ReadThroughLink(std::size_t count) {
  std::string received;
  // A read that succeeds with no bytes goes round again.
  while (received.size() < count && ReadPiece(received, count - received.size())) {
  }
  return received;
}

bool ReadReplies(std::string& replies, int lines) {
  replies.clear();
  for (int ended = 0; ended < lines;) {
    const std::size_t before = replies.size();
    if (!ReadPiece(replies, kReadPiece)) return false;
    // Counts returns in the new piece only; one piece may end several lines.
    ended += static_cast<int>(
        std::count(replies.begin() + static_cast<std::ptrdiff_t>(before), replies.end(), '\r'));
  }
  return true;
}

std::string ReadReplies(int lines) {
  std::string replies;
  ReadReplies(replies, lines);
  return replies;
}

std::string Ask(std::string_view line, int lines) {
  return SendLine(line) ? ReadReplies(lines) : std::string();
}

bool Exchange(std::string_view bytes, std::string& reply) {
  return WriteThroughLink(bytes) && ReadReplies(reply);
}

}  // namespace test_support
