/*
 * Holds the main window's controls as one constant table, from which BuildK400ControlFrame makes
 * the widgets. The names are lookup keys: the K400Control constructor fetches each control by the
 * same string, index included, so a rename here must be made there too. A row that names a frame
 * counts its position from that frame's corner: cmbOrg, at top 960 in Frame3 at top 2280, lies at
 * 3240 in the window. The rows marked as selected must agree with the window's starting state,
 * since selecting them runs no handler: optAxis(0) goes with iAxis = 1.
 */
#include "k400control_layout.h"

namespace forms {

namespace {

using enum ControlKind;

// No flag at all, not Qt::AlignLeft; the rows that are not text boxes carry it.
constexpr Qt::Alignment kLeft{};
// For the boxes that hold numbers: the four drive fields and the position count.
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
// An empty optional: the row asks for no back colour of its own.
constexpr std::optional<SystemColour> kNoBack;
// Goes with the read-only boxes, txtPosition and txtStatus, which the program writes and the
// operator cannot edit.
constexpr std::optional<SystemColour> kFace = SystemColour::kButtonFace;
// Only the starting colour of txtStep and cmbOrg: optMoveStyle_Click sets both again at each
// choice of a style, to this colour for the field the style uses and to the button face for the
// other.
constexpr std::optional<SystemColour> kWindowBack = SystemColour::kWindowBackground;

// clang-format off
constexpr ControlDef kControls[] = {
  // name               kind            frame     caption                   left   top  width height align   r/o    back         sel    tab
  {"optAxis(0)",      kPushOption,    nullptr,  "X",                       240,  120,  495,  375, kLeft,   false, kNoBack,     true,  25},
  {"optAxis(1)",      kPushOption,    nullptr,  "Y",                       720,  120,  495,  375, kLeft,   false, kNoBack,     false, 26},
  {"optAxis(2)",      kPushOption,    nullptr,  "Z",                      1200,  120,  495,  375, kLeft,   false, kNoBack,     false, 27},
  {"optAxis(3)",      kPushOption,    nullptr,  "U",                      1680,  120,  495,  375, kLeft,   false, kNoBack,     false, 28},
  {"optAxis(4)",      kPushOption,    nullptr,  "V",                      2160,  120,  495,  375, kLeft,   false, kNoBack,     false, 29},
  {"optAxis(5)",      kPushOption,    nullptr,  "W",                      2640,  120,  495,  375, kLeft,   false, kNoBack,     false, 30},
  {"btnClose",        kCommandButton, nullptr,  "Close",                  5280,  120, 1335,  375, kLeft,   false, kNoBack,     false, 14},
  {"Frame2",          kFrame,         nullptr,  "Driving speed setting",   120,  600, 2895, 1575, kLeft,   false, kNoBack,     false,  0},
  {"Label4",          kLabel,         "Frame2", "Initial speed(L)",        120,  360, 1335,  255, kLeft,   false, kNoBack,     false,  2},
  {"txtLSpeed",       kTextBox,       "Frame2", "100",                    1560,  360,  855,  270, kRight,  false, kNoBack,     false, 19},
  {"Label8",          kLabel,         "Frame2", "pps",                    2520,  480,  255,  255, kLeft,   false, kNoBack,     false,  5},
  {"Label5",          kLabel,         "Frame2", "Acceleration(R)",         120,  720, 1215,  255, kLeft,   false, kNoBack,     false,  3},
  {"txtRate",         kTextBox,       "Frame2", "10",                     1560,  720,  855,  270, kRight,  false, kNoBack,     false, 20},
  {"Label6",          kLabel,         "Frame2", "Driving speed(F)",        120, 1080, 1335,  255, kLeft,   false, kNoBack,     false,  4},
  {"txtSpeed",        kTextBox,       "Frame2", "1000",                   1560, 1080,  855,  270, kRight,  false, kNoBack,     false, 21},
  {"Label9",          kLabel,         "Frame2", "pps",                    2520, 1200,  255,  255, kLeft,   false, kNoBack,     false,  6},
  {"Frame3",          kFrame,         nullptr,  "Driving method setting",  120, 2280, 2895, 1455, kLeft,   false, kNoBack,     false,  1},
  {"optMoveStyle(0)", kOptionButton,  "Frame3", "Continuous movement",     120,  240, 2535,  255, kLeft,   false, kNoBack,     true,  15},
  {"optMoveStyle(1)", kOptionButton,  "Frame3", "Step movement",           120,  600, 1215,  375, kLeft,   false, kNoBack,     false, 16},
  {"txtStep",         kTextBox,       "Frame3", "100",                    1320,  600,  975,  270, kRight,  false, kWindowBack, false, 18},
  {"Label10",         kLabel,         "Frame3", "pulse",                  2355,  720,  495,  255, kLeft,   false, kNoBack,     false,  7},
  {"optMoveStyle(2)", kOptionButton,  "Frame3", "Origin reversion",        120,  960, 1215,  375, kLeft,   false, kNoBack,     false, 17},
  {"cmbOrg",          kDropDownList,  "Frame3", "",                       1320,  960, 1455,  300, kLeft,   false, kWindowBack, false, 22},
  {"Label11",         kLabel,         nullptr,  "Position",               3120, 1920,  615,  255, kLeft,   false, kNoBack,     false,  8},
  {"txtPosition",     kTextBox,       nullptr,  "",                       3840, 1920, 1335,  270, kRight,  true,  kFace,       false, 23},
  {"btnSetPosition",  kCommandButton, nullptr,  "Position setting",       5280, 1800, 1335,  375, kLeft,   false, kNoBack,     false, 13},
  {"Label12",         kLabel,         nullptr,  "status",                 3120, 2520,  615,  255, kLeft,   false, kNoBack,     false,  9},
  {"txtStatus",       kTextBox,       nullptr,  "",                       3840, 2505, 2775,  270, kCentre, true,  kFace,       false, 24},
  {"btnMove(1)",      kCommandButton, nullptr,  "<<<",                    3120, 2880, 1215,  855, kLeft,   false, kNoBack,     false, 10},
  {"btnStop",         kCommandButton, nullptr,  "STOP",                   4320, 2880, 1095,  855, kLeft,   false, kNoBack,     false, 11},
  {"btnMove(0)",      kCommandButton, nullptr,  ">>>",                    5400, 2880, 1215,  855, kLeft,   false, kNoBack,     false, 12},
};
// clang-format on

}  // namespace

// The span views an array that lives as long as the program, so callers may keep it, and it takes
// its length from the array, so a new row needs no change here. A new row does need a free tab
// number: 0 to 30 are each used once. Frames and labels hold 0 to 9, which makes btnMove(1), with
// 10, the first control that takes input; the constructor gives it the focus by name, so
// renumbering means changing that line as well.
std::span<const ControlDef> K400ControlLayout() { return kControls; }

}  // namespace forms
