#include "reply_text.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "local_text.h"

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

const ByteTexts& TheByteTexts() {
  static const ByteTexts kByteTexts = MakeByteTexts();
  return kByteTexts;
}

// The bytes of each byte value's text, and whether they are that byte again. A byte alone
// gives at most one character of the basic plane, and such characters turn into bytes one
// by one (no code page joins one with the next or keeps state for it), so the bytes of a
// reply's text are the bytes of its bytes' texts one after the other.
struct ByteShares {
  std::array<std::string, 256> bytes;
  std::array<bool, 256> same{};
};

ByteShares MakeByteShares() {
  ByteShares shares;
  const ByteTexts& texts = TheByteTexts();
  for (std::size_t value = 0; value < texts.size(); ++value) {
    shares.bytes[value] = LocalBytes(texts[value]);
    shares.same[value] = shares.bytes[value] == std::string(1, static_cast<char>(value));
  }
  return shares;
}

}  // namespace

QString ReplyText(std::string_view bytes) {
  const ByteTexts& texts = TheByteTexts();
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (const char byte : bytes) text += texts[static_cast<unsigned char>(byte)];
  return text;
}

std::string ReplyTextBytes(std::string bytes) {
  static const ByteShares kShares = MakeByteShares();
  const auto changed = std::find_if(bytes.begin(), bytes.end(), [](char byte) {
    return !kShares.same[static_cast<unsigned char>(byte)];
  });
  if (changed == bytes.end()) return bytes;
  std::string shared(bytes.begin(), changed);
  for (auto byte = changed; byte != bytes.end(); ++byte) {
    shared += kShares.bytes[static_cast<unsigned char>(*byte)];
  }
  return shared;
}

}  // namespace forms
