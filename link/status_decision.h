// What the status box shows for the selected axis: the status registers SB3, SB1 and SB2
// are queried in that order, each only while the ones before leave the state open, and
// the first failure or the first register that tells the state decides the text.
#ifndef PANEL_LINK_STATUS_DECISION_H
#define PANEL_LINK_STATUS_DECISION_H

#include <cstdint>
#include <optional>
#include <string>

#include "exchange.h"

namespace status_decision {

// The status texts. The SB1 query's failed send has its own spelling.
inline constexpr const char* kTransmissionError = "Transmission error has occurred.";
inline constexpr const char* kSB1TransmissionError = "Trasmission error has occurred.";
inline constexpr const char* kReceivingError = "Receiving error has occurred.";
inline constexpr const char* kAxisNotSelectable = "Axis selection is impossible";
inline constexpr const char* kMoving = "Moving";
inline constexpr const char* kOriginDetection = "Origin detection";
inline constexpr const char* kStop = "Stop";
inline constexpr const char* kStageNotConnected = "The stage has not been connected.";
inline constexpr const char* kCWLimit = "The CW limit has been detected.";
inline constexpr const char* kCCWLimit = "The CCW limit has been detected.";
inline constexpr const char* kCWSoftwareLimit = "The CW software limit has been detected.";
inline constexpr const char* kCCWSoftwareLimit = "The CCW software limit has been detected.";

// The bits of the status registers that the display reads.
inline constexpr int kSB3Selectable = 1 << 0;
inline constexpr int kSB1CauseInSB2 = (1 << 1) | (1 << 2);  // a limit or the stage; SB2 says
inline constexpr int kSB1OriginDetection = 1 << 4;
inline constexpr int kSB1Moving = 1 << 6;
inline constexpr int kSB2CWLimit = 1 << 0;
inline constexpr int kSB2CCWLimit = 1 << 1;  // both limits together: no stage connected
inline constexpr int kSB2CWSoftwareLimit = 1 << 2;
inline constexpr int kSB2CCWSoftwareLimit = 1 << 3;

// The text for registers read in full: what DecideStatus gives when every exchange
// succeeds with these values.
std::optional<std::string> StatusText(std::int32_t sb3, std::int16_t sb1, std::int16_t sb2);

// Runs the status exchanges of `axis` (1 to 6) through `send` and `receive`, one query and
// its reply at a time, and gives the text the status box is to show; nothing when SB1
// points at SB2 and SB2 names no cause, and the box keeps what it shows. SB3 is read as a
// 32-bit and SB1 and SB2 as 16-bit integers, rounded halves to even; a reply beyond the
// range reads as the nearest limit, one without a number as 0.
std::optional<std::string> DecideStatus(int axis, const exchange::Send& send,
                                        const exchange::Receive& receive);

}  // namespace status_decision

#endif
