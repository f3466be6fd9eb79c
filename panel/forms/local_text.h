// Text and the bytes that carry it on a line: the system's 8-bit code page.
#ifndef PANEL_FORMS_LOCAL_TEXT_H
#define PANEL_FORMS_LOCAL_TEXT_H

#include <QString>
#include <string>
#include <string_view>

namespace forms {

// The bytes of `text` in the system's code page.
std::string LocalBytes(const QString& text);

// `bytes` read as text in the system's code page.
QString LocalText(std::string_view bytes);

// What `bytes` read as text give back as bytes: LocalBytes(LocalText(bytes)). Bytes that
// are all printable ASCII, as the axis command lines are, come back as they are in the
// code page of every system the panel runs on (checked once), and are given back without
// making the text.
std::string LocalTextBytes(std::string bytes);

}  // namespace forms

#endif
