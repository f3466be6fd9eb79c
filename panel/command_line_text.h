// What the panel says on its standard output when asked for its help or its version,
// instead of opening its window (not on Windows, where it has no console).
#ifndef PANEL_COMMAND_LINE_TEXT_H
#define PANEL_COMMAND_LINE_TEXT_H

#include <optional>
#include <string>

namespace panel {

// The help text: what the panel does, its options, environment, files and exit status.
std::string HelpText();

// "stgpanel VERSION".
std::string VersionText();

// The text that the arguments ask for: the help for -h or --help, the version for
// --version (the first of them that is given); nothing when neither is given, and the
// panel opens its window, Qt taking its own options.
std::optional<std::string> AskedText(int argc, const char* const* argv);

}  // namespace panel

#endif
