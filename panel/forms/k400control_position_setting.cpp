// K400Control: the position setting through its dialog.
#include "k400control.h"

// Wired to its button; what it does arrives with the position setting.
void K400Control::btnSetPosition_Click() {}
