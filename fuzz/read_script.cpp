/*
 * Decodes fuzz input into a list of read steps, so that any byte string gives a usable script. A
 * cursor hands out bytes in order, and each step takes its op byte, then the count, repeat and
 * data bytes the op asks for. Decoding ends when the input runs out, a step lacks a needed byte,
 * or the read budget is spent; the steps finished by then are returned.
 */
#include "read_script.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

namespace fuzz {
namespace {

constexpr std::array<std::int32_t, 8> kResults = {
    1, 1, -1, 0x00018000, 0x7FFF0001, 0, 0x00010000, static_cast<std::int32_t>(0xFFFF0000u)};
constexpr std::array<std::uint32_t, 4> kLargeCounts = {257, 4096, 0x80000000u, 0xFFFFFFFFu};
constexpr std::size_t kPiece = 256;

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ == size_; }
  std::optional<std::uint8_t> Byte() {
    if (at_ == size_) return std::nullopt;
    return data_[at_++];
  }
  std::string Bytes(std::size_t count) {
    // Capping at what is left keeps at_ from passing size_, which Empty and Byte test by equality
    // only.
    const std::size_t taken = std::min(count, size_ - at_);
    std::string bytes(reinterpret_cast<const char*>(data_ + at_), taken);
    at_ += taken;
    return bytes;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

std::vector<scripted_usb::ReadStep> ReadScript(const std::uint8_t* data, std::size_t size) {
  std::vector<scripted_usb::ReadStep> steps;
  Input input(data, size);
  std::uint32_t reads = 0;
  while (!input.Empty() && reads < kMaxReads) {
    const std::uint8_t op = *input.Byte();
    scripted_usb::ReadStep step;
    step.result = kResults[op & 7u];
    const unsigned countMode = (op >> 3) & 3u;
    std::optional<std::uint8_t> countByte;
    if (countMode == 1 || countMode == 2) {
      // Taken before the repeat and data bytes, though used last; moving this read would change
      // what existing inputs mean.
      countByte = input.Byte();
      if (!countByte) break;
    }
    if ((op & 0x20u) != 0) {
      const std::optional<std::uint8_t> repeat = input.Byte();
      if (!repeat) break;
      constexpr std::uint8_t kFlood = 240;
      // A repeat byte of 239 gives 1 + 15 = 16 reads, while 255 gives 4096 + 240 = 4336.
      step.times = *repeat < kFlood ? 1u + (*repeat & 31u) : kFloodReads + 16u * (*repeat - kFlood);
    }
    switch (op >> 6) {
      case 0: {
        const std::optional<std::uint8_t> length = input.Byte();
        // Returns because a break here would leave only the switch and keep the incomplete step.
        if (!length) return steps;
        step.bytes = input.Bytes(*length);
        break;
      }
      case 1:
        step.bytes = input.Bytes(kPiece);
        break;
      case 2:
        break;
      default: {
        const std::optional<std::uint8_t> length = input.Byte();
        const std::optional<std::uint8_t> fill = input.Byte();
        if (!length || !fill) return steps;
        step.bytes.assign(*length, static_cast<char>(*fill));
        break;
      }
    }
    const auto written = static_cast<std::uint32_t>(step.bytes.size());
    switch (countMode) {
      case 0:
        step.reportedCount = written;
        break;
      case 1:
        step.reportedCount = written + *countByte;
        break;
      case 2:
        step.reportedCount = kLargeCounts[*countByte & 3u];
        break;
      default:
        step.setsCount = false;
        break;
    }
    // After one flood of 4096 reads, a second is cut to 1904; the total never passes kMaxReads, so
    // this subtraction cannot wrap.
    step.times = std::min(step.times, kMaxReads - reads);
    reads += step.times;
    steps.push_back(std::move(step));
  }
  return steps;
}

}  // namespace fuzz
