// The reply framing (line_framing::ReceiveLine) against a library whose reads are
// scripted by the input (see read_script.h): chunks of any bytes, counts reported larger
// than the buffer or not at all, reads that bring nothing, results whose low 16 bits say
// failure, floods without a carriage return beyond the longest kept line.
//
// Properties, against the reads the framing made:
// - every read asks for 256 bytes, and the framing never looks past its buffer (ASan);
// - it stops at the first read that fails or brings a carriage return, and makes no read
//   after it; it stops earlier only after a read without one once a second has passed;
// - the reply is the bytes of the successful reads before the first carriage return,
//   cut to kMaxReplyBytes, and holds no more than twice that much memory (the regression
//   and long runs also refuse any single allocation above 64 MiB);
// - the result is true exactly when a carriage return came within kMaxReplyBytes.
// The script's end is a failed read, so no input waits for the one-second deadline.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "line_framing.h"
#include "property.h"
#include "read_script.h"
#include "scripted_usb.h"

namespace {

using line_framing::kMaxReplyBytes;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scripted_usb::Start(fuzz::ReadScript(data, size));

  std::string reply = "left from before";
  const auto started = std::chrono::steady_clock::now();
  const bool whole = line_framing::ReceiveLine(reply);
  const bool secondPassed = std::chrono::steady_clock::now() - started >= std::chrono::seconds(1);

  const auto& reads = scripted_usb::Reads();
  const std::string& delivered = scripted_usb::Delivered();
  fuzz::Require(scripted_usb::Writes().empty(), "receiving a reply writes nothing");
  fuzz::Require(!reads.empty(), "the framing reads at least once");
  std::size_t lineLength = delivered.size();  // the bytes before the carriage return
  bool carriageReturn = false;
  for (std::size_t i = 0; i < reads.size(); ++i) {
    const scripted_usb::ReadRecord& read = reads[i];
    if (read.countAsked != line_framing::kReadPiece)
      fuzz::Broken("a read asks for " + std::to_string(read.countAsked) + " bytes");
    const bool last = i + 1 == reads.size();
    if (!read.succeeded) {
      fuzz::Require(last, "the framing reads on after a failed read");
      break;
    }
    const std::string_view bytes = std::string_view(delivered).substr(read.begin, read.size);
    const std::size_t end = bytes.find('\r');
    if (end != std::string_view::npos) {
      fuzz::Require(last, "the framing reads on after the carriage return");
      carriageReturn = true;
      lineLength = read.begin + end;
      break;
    }
    if (last) {
      fuzz::Require(secondPassed,
                    "the framing stops after a read without a carriage return "
                    "before its deadline");
    }
  }
  const bool fits = lineLength <= kMaxReplyBytes;
  const std::size_t kept = fits ? lineLength : kMaxReplyBytes;

  if (reply.size() > kMaxReplyBytes || reply.capacity() > 2 * kMaxReplyBytes) {
    fuzz::Broken("the reply keeps " + std::to_string(reply.size()) + " bytes in " +
                 std::to_string(reply.capacity()));
  }
  if (reply.size() != kept || delivered.compare(0, kept, reply) != 0)
    fuzz::Broken("the reply " + fuzz::Shown(reply) + " instead of " +
                 fuzz::Shown(delivered.substr(0, kept)));
  if (whole != (carriageReturn && fits))
    fuzz::Broken(std::string("the result is ") + (whole ? "true" : "false") + " for " +
                 (carriageReturn ? "a" : "no") + " carriage return after " +
                 std::to_string(lineLength) + " bytes");
  return 0;
}
