// The terminal: whether the output or the input is one, and a line of progress that
// rewrites itself there.
#ifndef K450_CLI_TERMINAL_H
#define K450_CLI_TERMINAL_H

#include <string_view>

namespace k450_cli {

bool OutputIsTerminal();
bool InputIsTerminal();

// Shows `text` on standard output in place of the progress shown before (a terminal only).
void ShowProgress(std::string_view text);
// Clears the progress line, so that what follows stands at the start of a clean line.
void ClearProgress();
// Moves the cursor up `lines` lines and to their start, and clears from there down, so a
// table can be drawn again.
void CursorUp(int lines);

}  // namespace k450_cli

#endif
