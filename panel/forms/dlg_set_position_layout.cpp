#include "dlg_set_position_layout.h"

namespace forms {

namespace {

using enum ControlKind;

constexpr Qt::Alignment kLeft{};
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr std::optional<SystemColour> kNoBack;

// clang-format off
constexpr ControlDef kControls[] = {
  // name              kind            frame    caption   left  top  width height align   r/o    back     sel    tab
  {"txtNewPosition", kTextBox,       nullptr, "0",       840, 240, 1335,  375, kRight, false, kNoBack, false, 2},
  {"OKButton",       kCommandButton, nullptr, "OK",      120, 720, 1215,  375, kLeft,  false, kNoBack, false, 0},
  {"CancelButton",   kCommandButton, nullptr, "Cancel", 1560, 720, 1215,  375, kLeft,  false, kNoBack, false, 1},
};
// clang-format on

}  // namespace

std::span<const ControlDef> DlgSetPositionLayout() { return kControls; }

}  // namespace forms
