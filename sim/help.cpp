#include "help.h"

namespace sim {

namespace {

// How the axes report and move: the same controller in both programs.
constexpr std::string_view kController =
    "Status registers. SB3: bit 0 the axis can be selected. SB1: bit 6 moving, bit 4\n"
    "origin return (without bit 6), bit 1 a limit sensor or the stage (cause in SB2\n"
    "bits 0 and 1), bit 2 a software limit (cause in SB2 bits 2 and 3). SB2: bit 0\n"
    "CW limit, bit 1 CCW limit, both together the stage is not connected, bit 2 CW\n"
    "software limit, bit 3 CCW software limit. A limit is reported while the axis\n"
    "stands on or beyond it. \"MotionAll?\" answers 0 when no axis moves, else the\n"
    "moving axes as bits: 1 X, 2 Y, 4 Z, 8 U, 16 V, 32 W.\n"
    "\n"
    "Moves. \"GO CW\" / \"Go CCW\" move the Pulse count; \"GO ORG\" returns to the origin\n"
    "by the method of Memsw0 (1 to 12, default 1). Each move starts at the initial\n"
    "speed LSpeed0 (pulses per second), speeds up evenly to the driving speed FSpeed0\n"
    "(pulses per second) within Rate0 milliseconds, and slows down again over the\n"
    "same time to stop on its last pulse; a short move turns back down before it\n"
    "reaches FSpeed0, and one with FSpeed0 not above LSpeed0 runs at FSpeed0. A move\n"
    "that reaches an end of the travel or a software limit stops there at once and\n"
    "reports it. \"Stop 0\" stops every axis at once, where it is. An axis refuses to\n"
    "start while it moves, cannot be selected, has no stage, or stands on the limit\n"
    "it would move towards; refusals are noted in the log. No preset while moving.\n"
    "\n"
    "Origin-return methods (Memsw0 k). Each ends on the origin sensor, place 0, and\n"
    "sets the count to 0; software limits do not apply.\n"
    "    k  search  first              then\n"
    "    1  CW      -                  stop on the sensor\n"
    "    2  CCW     -                  stop on the sensor\n"
    "    3  CW      -                  back off CCW 100, approach again CW at LSpeed0\n"
    "    4  CCW     -                  back off CW 100, approach again CCW at LSpeed0\n"
    "    5  CW      -                  run on CW 100, come back CCW at LSpeed0\n"
    "    6  CCW     -                  run on CCW 100, come back CW at LSpeed0\n"
    "    7  CW      to the CCW end     stop on the sensor\n"
    "    8  CCW     to the CW end      stop on the sensor\n"
    "    9  CW      to the CCW end     as 3\n"
    "   10  CCW     to the CW end      as 4\n"
    "   11  CW      to the CCW end     as 5\n"
    "   12  CCW     to the CW end      as 6\n"
    "A search that starts with the sensor behind the axis runs on to the end of the\n"
    "travel, turns, passes the sensor by 100 pulses and comes back to it.\n";

constexpr std::string_view kExitStatus =
    "Exit status: 0 once stopped, 1 when it cannot serve (a message on standard error\n"
    "says why), 2 when an option is wrong.\n";

}  // namespace

std::string HelpText(const ProgramHelp& program) {
  std::string text(program.opening);
  text.append("\n").append(OptionsHelp(program.simulator));
  text.append("\n").append(kController);
  text.append("\n").append(FaultsHelp(program.faults)).append(program.faultNote);
  text.append("\n").append(program.closing);
  text.append("\n").append(kExitStatus);
  return text;
}

}  // namespace sim
