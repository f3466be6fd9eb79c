// The k450 command's exit statuses, and the one line that each failure prints.
#ifndef K450_CLI_EXIT_STATUS_H
#define K450_CLI_EXIT_STATUS_H

#include <cstdint>
#include <string_view>

namespace k450_cli {

inline constexpr int kSuccess = 0;
inline constexpr int kOtherFailure = 1;     // a line could not be sent, or the library failed
inline constexpr int kUsage = 2;            // the command line is wrong
inline constexpr int kLibraryNotBound = 3;  // STGLINK or one of its functions cannot be bound
inline constexpr int kNoController = 4;     // no controller, or not of the K4 series
inline constexpr int kInUse = 5;            // another program holds the controller
inline constexpr int kNoReply = 6;          // no reply within the deadline
inline constexpr int kLimit = 7;            // a move ended on a limit sensor or software limit
inline constexpr int kNotStarted = 8;       // the controller did not start the move
inline constexpr int kTimeout = 9;          // a wait timed out (the axes were stopped)
inline constexpr int kInterrupted = 130;    // SIGINT (Ctrl+C); the axes were stopped
inline constexpr int kTerminated = 143;     // SIGTERM; the axes were stopped

// The exit status for a library result other than K450_OK.
int ExitStatusFor(std::int32_t result);

// Prints "k450 COMMAND: WHAT: the result's text (its detail); what to do" on standard
// error, one line, and gives the exit status for `result`.
int ReportFailure(std::string_view command, std::string_view what, std::int32_t result);

// Prints "k450 COMMAND: PROBLEM; see 'k450 COMMAND --help'" on standard error and gives
// kUsage.
int ReportUsage(std::string_view command, std::string_view problem);

}  // namespace k450_cli

#endif
