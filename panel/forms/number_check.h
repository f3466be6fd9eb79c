// The panel's check of a typed number, for every window that takes one.
#ifndef PANEL_FORMS_NUMBER_CHECK_H
#define PANEL_FORMS_NUMBER_CHECK_H

#include <cstdint>

class QLineEdit;

namespace forms {

// True when the text of `ctlText` is a number written without a decimal point (an
// exponent is allowed) whose value lies from lLow to lHigh inclusive. Otherwise gives the
// box the focus, selects its whole text and returns false; a disabled box is left as it
// is, since it cannot take the focus. Shows no message: each caller shows its own.
bool NumberCheck(QLineEdit* ctlText, std::int32_t lLow, std::int32_t lHigh);

}  // namespace forms

#endif
