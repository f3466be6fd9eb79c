// Readable failure messages for the Qt types the tests compare.
#ifndef TESTS_FORMS_QT_PRINTERS_H
#define TESTS_FORMS_QT_PRINTERS_H

#include <QColor>
#include <QRect>
#include <QString>
#include <QVariant>
#include <ostream>

// GoogleTest finds these overloads by argument-dependent lookup, so they stay in the global
// namespace beside the Qt types.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QRect& rect, std::ostream* out) {
  *out << "QRect(" << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height()
       << ")";
}

// The alpha comes first: opaque red prints as #ffff0000.
inline void PrintTo(const QColor& colour, std::ostream* out) {
  *out << colour.name(QColor::HexArgb).toStdString();
}

// The held type is not shown: the number 1 and the text "1" both print as QVariant(1).
inline void PrintTo(const QVariant& value, std::ostream* out) {
  *out << "QVariant(" << value.toString().toStdString() << ")";
}

#endif
