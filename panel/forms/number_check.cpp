#include "number_check.h"

#include <QLineEdit>
#include <QString>
#include <string>
#include <string_view>

#include "local_text.h"
#include "number_reading.h"

namespace forms {

bool NumberCheck(QLineEdit* ctlText, std::int32_t lLow, std::int32_t lHigh) {
  const QString text = ctlText->text();
  const std::string bytes = LocalBytes(text);
  const std::string_view view(bytes);
  // All four are worked out every time; the bounds are compared as doubles, so a value
  // beyond the 32-bit range is simply out of bounds.
  const double value = number_reading::ParseNumber(view);
  const bool atLeastLow = value >= static_cast<double>(lLow);
  const bool atMostHigh = value <= static_cast<double>(lHigh);
  const bool noFullStop = !text.contains(QLatin1Char('.'));
  const bool numeric = number_reading::IsOneNumber(view);
  if (atLeastLow && atMostHigh && noFullStop && numeric) return true;
  if (ctlText->isEnabled()) {
    ctlText->setFocus();
    ctlText->setSelection(0, static_cast<int>(text.length()));
  }
  return false;
}

}  // namespace forms
