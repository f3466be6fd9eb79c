#include "local_text.h"

#include <QByteArray>
#include <algorithm>

namespace forms {
namespace {

constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';

bool Printable(char byte) { return byte >= kFirstPrintable && byte <= kLastPrintable; }

// Whether the code page gives every printable ASCII byte back as it is, each alone and
// all of them together.
bool PrintableComeBack() {
  std::string all;
  for (char byte = kFirstPrintable; byte <= kLastPrintable; ++byte) {
    const std::string alone(1, byte);
    if (LocalBytes(LocalText(alone)) != alone) return false;
    all += byte;
  }
  return LocalBytes(LocalText(all)) == all;
}

}  // namespace

std::string LocalBytes(const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString LocalText(std::string_view bytes) {
  return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string LocalTextBytes(std::string bytes) {
  static const bool kPrintableComeBack = PrintableComeBack();
  if (kPrintableComeBack && std::all_of(bytes.begin(), bytes.end(), Printable)) return bytes;
  return LocalBytes(LocalText(bytes));
}

}  // namespace forms
