#include "reply_text.h"

#include <array>
#include <cstddef>

namespace forms {
namespace {

// The text of every byte value, worked out once: the code page does not change while
// the program runs, and converting byte by byte through the toolkit would cost a call,
// a decoder and an allocation for every byte of a reply.
using ByteTexts = std::array<QString, 256>;

ByteTexts MakeByteTexts() {
  ByteTexts texts;
  for (std::size_t value = 0; value < texts.size(); ++value) {
    const char byte = static_cast<char>(static_cast<unsigned char>(value));
    texts[value] = QString::fromLocal8Bit(&byte, 1);
  }
  return texts;
}

}  // namespace

QString ReplyText(std::string_view bytes) {
  static const ByteTexts kByteTexts = MakeByteTexts();
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (const char byte : bytes) text += kByteTexts[static_cast<unsigned char>(byte)];
  return text;
}

}  // namespace forms
