#include "axis_commands.h"

namespace axis_commands {
namespace {

// Plain decimal: digits without leading zeros, a minus sign for a negative value.
std::string Decimal(long long value) { return std::to_string(value); }

std::string Address(int axis) { return "Axis" + Decimal(axis); }

// The opening of the three move commands: units and speed selection, then the profile.
std::string MoveProfile(int axis, const DriveTexts& drive) {
  return Address(axis) + ":Unit 0:Selsp 0" + ":LSpeed0 " + drive.lSpeed + ":Rate0 " + drive.rate +
         ":FSpeed0 " + drive.fSpeed;
}

}  // namespace

const char* DirectionWord(int buttonIndex) { return buttonIndex == 0 ? "CW" : "CCW"; }

std::string JogCommand(int axis, const DriveTexts& drive, int buttonIndex) {
  return MoveProfile(axis, drive) + ":Pulse 99999999:GO " + DirectionWord(buttonIndex);
}

std::string StepCommand(int axis, const DriveTexts& drive, const std::string& pulseText,
                        int buttonIndex) {
  return MoveProfile(axis, drive) + ":Pulse " + pulseText + ":Go " + DirectionWord(buttonIndex);
}

std::string OriginMethodCommand(int axis, int method) {
  return Address(axis) + ":Memsw0 " + Decimal(method);
}

std::string OriginCommand(int axis, const DriveTexts& drive) {
  return MoveProfile(axis, drive) + ":GO ORG";
}

std::string StatusQuery(int axis, StatusRegister reg) {
  return Address(axis) + ":SB" + Decimal(static_cast<int>(reg)) + "?";
}

std::string PositionQuery(int axis) { return Address(axis) + ":Position?"; }

std::string PositionPresetCommand(int axis, std::int32_t position) {
  return Address(axis) + ":Position " + Decimal(position);
}

}  // namespace axis_commands
