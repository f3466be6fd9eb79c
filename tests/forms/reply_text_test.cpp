// Reply bytes as the panel's text: each byte one character, as the system's 8-bit code
// page gives it for that byte alone.
#include "reply_text.h"

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <string>
#include <string_view>

#include "qt_printers.h"

namespace {

QString AloneAsText(char byte) { return QString::fromLocal8Bit(&byte, 1); }

TEST(ReplyText, EveryByteValueAsTheCodePageGivesItAlone) {
  std::string all;
  QString expected;
  for (int value = 0; value < 256; ++value) {
    const char byte = static_cast<char>(value);
    EXPECT_EQ(forms::ReplyText(std::string_view(&byte, 1)), AloneAsText(byte)) << "byte " << value;
    all += byte;
    expected += AloneAsText(byte);
  }
  // All of them in one reply, in order and reversed: each stays a character of its own.
  EXPECT_EQ(forms::ReplyText(all), expected);
  std::reverse(all.begin(), all.end());
  QString reversed;
  for (const char byte : all) reversed += AloneAsText(byte);
  EXPECT_EQ(forms::ReplyText(all), reversed);
}

// Bytes that together spell one character (here "é" in UTF-8) stay two.
TEST(ReplyText, NeighboursNeverJoin) {
  const QString text = forms::ReplyText("A\xC3\xA9Z");
  EXPECT_EQ(text, QLatin1Char('A') + AloneAsText('\xC3') + AloneAsText('\xA9') + QLatin1Char('Z'));
}

TEST(ReplyText, NoBytesNoText) { EXPECT_TRUE(forms::ReplyText("").isEmpty()); }

}  // namespace
