// K400Control: the move styles, the move buttons, STOP and Close.
#include "k400control.h"

// Wired to their controls; what they do arrives with the motion operations.
void K400Control::optMoveStyle_Click(int /*index*/) {}
void K400Control::btnMove_MouseDown(int /*index*/) {}
void K400Control::btnMove_MouseUp(int /*index*/) {}
void K400Control::btnStop_Click() {}
void K400Control::btnClose_Click() {}
