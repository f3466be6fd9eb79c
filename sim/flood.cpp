#include "flood.h"

#include <algorithm>

namespace sim {

namespace {

// Every byte value but the carriage return: one round of a flood.
constexpr std::size_t kFloodRound = 255;

// A flood's bytes for any offset: whole rounds, enough for one span after the first
// round.
const std::string& FloodRounds() {
  static const std::string rounds = [] {
    std::string all;
    constexpr std::size_t kRounds = 257;
    all.reserve(kRounds * kFloodRound);
    for (std::size_t round = 0; round < kRounds; ++round) {
      for (unsigned value = 0; value < 256; ++value) {
        if (value != '\r') all += static_cast<char>(value);
      }
    }
    return all;
  }();
  return rounds;
}

}  // namespace

std::string_view FloodSpan(std::size_t offset, std::size_t most) {
  const std::string& rounds = FloodRounds();
  const std::size_t start = offset % kFloodRound;
  return std::string_view(rounds).substr(start, std::min(most, rounds.size() - kFloodRound));
}

std::string FloodBytes(std::size_t count) {
  std::string bytes;
  bytes.reserve(count);
  while (bytes.size() < count) bytes += FloodSpan(bytes.size(), count - bytes.size());
  return bytes;
}

}  // namespace sim
