// A reply line's bytes as the panel's text.
#ifndef PANEL_FORMS_REPLY_TEXT_H
#define PANEL_FORMS_REPLY_TEXT_H

#include <QString>
#include <string>
#include <string_view>

namespace forms {

// Each byte becomes what the system's 8-bit code page gives for that byte alone
// (QString::fromLocal8Bit of the one byte), never joined with its neighbours into one
// character. Takes time in proportion to the number of bytes.
QString ReplyText(std::string_view bytes);

// The bytes of that text in the system's code page, as the link's decisions read a reply:
// the same as LocalBytes(ReplyText(bytes)) (local_text.h), without making the text. Each
// byte value's share is worked out once; a reply whose bytes all come back as they are
// (every ASCII byte does) is given back untouched.
std::string ReplyTextBytes(std::string bytes);

}  // namespace forms

#endif
