// One command line out, one reply line in.
#include "line_framing.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>

#include "def_usb.h"
#include "library_result.h"

namespace line_framing {
namespace {

constexpr char kCarriageReturn = '\r';

// The reply deadline is taken on the monotonic clock rather than as seconds since
// midnight: a clock that restarts at midnight would put a deadline taken in the day's
// last second beyond every later reading, and a reply that never ends would then be
// read for ever. The monotonic clock keeps every reception bounded to one second
// after its last read, whatever the time of day or changes to the wall clock.
constexpr std::chrono::seconds kReplyDeadline{1};

}  // namespace

std::int16_t SendLine(const std::string& line) {
  std::string bytes = line;
  bytes += kCarriageReturn;
  // A count the library cannot express is not cut down to a shorter line.
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) return 0;
  std::uint32_t countWritten = 0;
  const std::int32_t result =
      def_usb::USBDrv_Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), countWritten);
  return library_result::LowWord(result);
}

bool ReceiveLine(std::string& reply) {
  reply.clear();
  const auto deadline = std::chrono::steady_clock::now() + kReplyDeadline;
  std::array<char, kReadPiece> buffer{};
  bool cutShort = false;
  for (;;) {
    // A fresh count for every read, so that a read which sets none adds nothing.
    std::uint32_t countRead = 0;
    if (!library_result::Succeeded(def_usb::USBDrv_Read(buffer.data(), kReadPiece, countRead))) {
      return false;
    }
    // Never more than the buffer holds, whatever count the library reports.
    const char* const begin = buffer.data();
    const char* const end = begin + std::min<std::size_t>(countRead, buffer.size());
    const char* const lineEnd = std::find(begin, end, kCarriageReturn);
    const std::size_t arrived = static_cast<std::size_t>(lineEnd - begin);
    const std::size_t room = kMaxReplyBytes - reply.size();
    if (arrived > room) cutShort = true;
    reply.append(begin, std::min(arrived, room));
    if (lineEnd != end) return !cutShort;  // what follows the carriage return is dropped
    if (std::chrono::steady_clock::now() >= deadline) return false;
  }
}

}  // namespace line_framing
