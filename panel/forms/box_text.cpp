/*
 * Sets the text first, because setText itself moves the caret to the end.
 */
#include "box_text.h"

#include <QLineEdit>
#include <QString>

namespace forms {

void WriteBoxText(QLineEdit* box, const QString& text) {
  box->setText(text);
  box->setCursorPosition(0);
}

}  // namespace forms
