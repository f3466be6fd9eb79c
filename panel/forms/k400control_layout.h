// The main window's definition: its caption, client size and controls.
#ifndef PANEL_FORMS_K400CONTROL_LAYOUT_H
#define PANEL_FORMS_K400CONTROL_LAYOUT_H

#include <span>

#include "control_table.h"

namespace forms {

inline constexpr const char* kK400ControlCaption = "K450Controller sample program";
inline constexpr int kK400ControlWidthTwips = 6750;
inline constexpr int kK400ControlHeightTwips = 3840;

std::span<const ControlDef> K400ControlLayout();

}  // namespace forms

#endif
