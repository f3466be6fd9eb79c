/*
 * Judges a box's text through its code page bytes and, on refusal, points the operator at the box.
 */
#include "number_check.h"

#include <QLineEdit>
#include <QString>
#include <string>

#include "local_text.h"
#include "number_reading.h"

namespace forms {

bool NumberCheck(QLineEdit* ctlText, std::int32_t lLow, std::int32_t lHigh) {
  const QString text = ctlText->text();
  const std::string bytes = LocalBytes(text);
  if (number_reading::PassesNumberCheck(bytes, lLow, lHigh)) return true;
  if (ctlText->isEnabled()) {
    ctlText->setFocus();
    // Counted in the QString's characters, as the bytes may differ in number.
    ctlText->setSelection(0, static_cast<int>(text.length()));
  }
  return false;
}

}  // namespace forms
