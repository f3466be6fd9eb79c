// What the program calls itself and how it ends when the start-up fails.
#ifndef PANEL_FORMS_PROGRAM_H
#define PANEL_FORMS_PROGRAM_H

namespace forms {

// The program's title: the caption of its own message boxes.
inline constexpr const char* kProgramTitle = "STGPANEL";

// The exit status when the start-up refuses to go on (no controller of the K4 series
// answered, or another program holds the controller); the window has not been shown then.
inline constexpr int kStartupFailedExitStatus = 1;

}  // namespace forms

#endif
