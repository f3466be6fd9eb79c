// A reply line's bytes as the panel's text.
#ifndef PANEL_FORMS_REPLY_TEXT_H
#define PANEL_FORMS_REPLY_TEXT_H

#include <QString>
#include <string_view>

namespace forms {

// Each byte becomes what the system's 8-bit code page gives for that byte alone
// (QString::fromLocal8Bit of the one byte), never joined with its neighbours into one
// character. Takes time in proportion to the number of bytes.
QString ReplyText(std::string_view bytes);

}  // namespace forms

#endif
