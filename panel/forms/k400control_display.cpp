// K400Control: the axis selection and the status and position display.
#include "k400control.h"

void K400Control::optAxis_Click(int /*index*/) {}

void K400Control::Timer1_Timer() {}
