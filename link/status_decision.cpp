/*
 * Turns register values into the one text to display. DecideStatus fetches the registers one
 * exchange at a time and stops at the first that settles the state, while StatusText takes all
 * three values at once. Both go through SB1Text and SB2Text, where a null result passes the
 * decision on, so the two must keep the same order of tests.
 */
#include "status_decision.h"

#include <cstdint>

#include "axis_commands.h"
#include "number_reading.h"

namespace status_decision {
namespace {

using axis_commands::StatusQuery;
using axis_commands::StatusRegister;

double ReadNumber(const std::string& reply) { return number_reading::ParseNumber(reply); }

// What SB1 says; nullptr when the cause is to be read from SB2.
const char* SB1Text(std::int16_t sb1) {
  // Moving outranks origin detection: 80 (64 + 16) gives kMoving.
  if ((sb1 & kSB1Moving) != 0) return kMoving;
  if ((sb1 & kSB1OriginDetection) != 0) return kOriginDetection;
  // Either bit is enough: 2, 4 and 6 all lead on to SB2.
  if ((sb1 & kSB1CauseInSB2) == 0) return kStop;
  return nullptr;
}

// What SB2 says; nullptr when it names no cause.
const char* SB2Text(std::int16_t sb2) {
  constexpr int kBothLimits = kSB2CWLimit | kSB2CCWLimit;
  // Must precede the single-limit tests, or 3 would read as the CW limit alone.
  if ((sb2 & kBothLimits) == kBothLimits) return kStageNotConnected;
  if ((sb2 & kSB2CWLimit) != 0) return kCWLimit;
  if ((sb2 & kSB2CCWLimit) != 0) return kCCWLimit;
  if ((sb2 & kSB2CWSoftwareLimit) != 0) return kCWSoftwareLimit;
  if ((sb2 & kSB2CCWSoftwareLimit) != 0) return kCCWSoftwareLimit;
  return nullptr;
}

}  // namespace

std::optional<std::string> StatusText(std::int32_t sb3, std::int16_t sb1, std::int16_t sb2) {
  if ((sb3 & kSB3Selectable) == 0) return kAxisNotSelectable;
  if (const char* text = SB1Text(sb1)) return text;
  if (const char* text = SB2Text(sb2)) return text;
  return std::nullopt;
}

std::optional<std::string> DecideStatus(int axis, const exchange::Send& send,
                                        const exchange::Receive& receive) {
  std::string reply;
  if (!send(StatusQuery(axis, StatusRegister::kSB3))) return kTransmissionError;
  if (!receive(reply)) return kReceivingError;
  const std::int32_t sb3 = number_reading::RoundToInt32(ReadNumber(reply));
  // A reply without a number became 0, so it ends here too.
  if ((sb3 & kSB3Selectable) == 0) return kAxisNotSelectable;

  if (!send(StatusQuery(axis, StatusRegister::kSB1))) return kSB1TransmissionError;
  if (!receive(reply)) return kReceivingError;
  if (const char* text = SB1Text(number_reading::RoundToInt16(ReadNumber(reply)))) return text;

  if (!send(StatusQuery(axis, StatusRegister::kSB2))) return kTransmissionError;
  if (!receive(reply)) return kReceivingError;
  if (const char* text = SB2Text(number_reading::RoundToInt16(ReadNumber(reply)))) return text;
  return std::nullopt;
}

}  // namespace status_decision
