// The lines of the axis command language, each built by joining its pieces in order with
// nothing added, trimmed or escaped. A line is given without its carriage return.
//
// An axis line is "Axis" and the axis number, then one or more clauses, each ":" and a
// keyword (and a blank and a value where it carries one). Numbers the panel writes out
// itself (axis, origin method, position) are in plain decimal; the texts of the boxes go
// in unchanged, byte for byte in the system's code page, after their numeric check.
#ifndef PANEL_LINK_AXIS_COMMANDS_H
#define PANEL_LINK_AXIS_COMMANDS_H

#include <cstdint>
#include <string>

namespace axis_commands {

// The two lines without an axis address.
inline constexpr const char* kStopCommand = "Stop 0";      // stops every axis; no reply
inline constexpr const char* kMotionQuery = "MotionAll?";  // reply: 0 when no axis moves

// The texts of the three speed boxes, as typed.
struct DriveTexts {
  std::string lSpeed;  // initial speed (L), pulses per second
  std::string rate;    // acceleration rate (R)
  std::string fSpeed;  // driving speed (F), pulses per second
};

// The status registers the display reads, by their number in the query.
enum class StatusRegister { kSB1 = 1, kSB2 = 2, kSB3 = 3 };

// The direction of the move button with that index: "CW" for 0 (the right-hand button),
// "CCW" for any other.
const char* DirectionWord(int buttonIndex);

// Moves continuously (a pulse count of 99999999) until the stop command; no reply.
std::string JogCommand(int axis, const DriveTexts& drive, int buttonIndex);
// Moves by the pulse count typed; no reply.
std::string StepCommand(int axis, const DriveTexts& drive, const std::string& pulseText,
                        int buttonIndex);
// Chooses the origin-return method (1 to 12) for the next origin command; no reply.
std::string OriginMethodCommand(int axis, int method);
// Returns the axis to its origin; no reply.
std::string OriginCommand(int axis, const DriveTexts& drive);
// Asks for a status register; the reply is its value.
std::string StatusQuery(int axis, StatusRegister reg);
// Asks for the position count; the reply is the count.
std::string PositionQuery(int axis);
// Sets the position count without moving; no reply.
std::string PositionPresetCommand(int axis, std::int32_t position);

}  // namespace axis_commands

#endif
