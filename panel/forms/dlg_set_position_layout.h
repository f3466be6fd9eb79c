// The position-setting dialog's definition: its caption, client size and controls.
#ifndef PANEL_FORMS_DLG_SET_POSITION_LAYOUT_H
#define PANEL_FORMS_DLG_SET_POSITION_LAYOUT_H

#include <span>

#include "control_table.h"

namespace forms {

inline constexpr const char* kDlgSetPositionCaption = "Position setting";
inline constexpr int kDlgSetPositionWidthTwips = 2910;
inline constexpr int kDlgSetPositionHeightTwips = 1215;

std::span<const ControlDef> DlgSetPositionLayout();

}  // namespace forms

#endif
