// What the link's decisions get of a line on its way between them and the pipes: the same
// bytes as when a command went out through SendCommand's text and a reply came in as
// ReceiveReply's text, for every byte value; and the window, against a scripted controller
// on real sockets, showing the same status texts and position counts for replies that hold
// bytes beyond ASCII.
#include <gtest/gtest.h>

#include <QString>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "case_name.h"
#include "display_cases.h"
#include "local_text.h"
#include "qt_printers.h"
#include "reply_text.h"
#include "scripted_window_rig.h"

namespace {

using test_support::ForLine;
using test_support::PrintTo;
using test_support::ReplyLine;
using test_support::Responder;

std::string Alone(int value) { return std::string(1, static_cast<char>(value)); }

// The bytes of a reply as ReceiveReply's text carried them.
std::string ThroughReplyText(const std::string& bytes) {
  return forms::LocalBytes(forms::ReplyText(bytes));
}

// The bytes of a line as SendCommand's text carried them.
std::string ThroughCommandText(const std::string& bytes) {
  return forms::LocalBytes(forms::LocalText(bytes));
}

TEST(DecisionBytes, ReplyOfEveryByteValueAsItsTextCarriesIt) {
  std::string all;
  for (int value = 0; value < 256; ++value) {
    EXPECT_EQ(forms::ReplyTextBytes(Alone(value)), ThroughReplyText(Alone(value)))
        << "byte " << value;
    all += Alone(value);
  }
  EXPECT_EQ(forms::ReplyTextBytes(all), ThroughReplyText(all));
  std::reverse(all.begin(), all.end());
  EXPECT_EQ(forms::ReplyTextBytes(all), ThroughReplyText(all));
}

// Bytes that together spell one character in UTF-8 ("é", "😀") stay apart in the text, and
// so in its bytes; digits after them are not drawn into them.
TEST(DecisionBytes, ReplyBytesThatSpellOneCharacterAsTheirTextsCarryThem) {
  for (const std::string reply : {"A\xC3\xA9Z",
                                  "12\xF0\x9F\x98\x80"
                                  "34",
                                  "\xC3"
                                  "1",
                                  "-\xE2\x82"}) {
    EXPECT_EQ(forms::ReplyTextBytes(reply), ThroughReplyText(reply)) << reply;
  }
}

TEST(DecisionBytes, CommandLineAsItsTextCarriesIt) {
  std::vector<std::string> lines{"",
                                 "Axis1:SB3?",
                                 "Axis6:Position?",
                                 "Axis2:Unit 0:Selsp 0:LSpeed0 -1:Rate0 10:FSpeed0 1000:Go CW",
                                 "Stop 0",
                                 "MotionAll?",
                                 std::string("\0\t\n\x1B$B\x7F", 7),
                                 "1\xB5",
                                 "\xC3\xA9",
                                 "\xC3",
                                 "\xFF\xFE"};
  for (int value = 0; value < 256; ++value) lines.push_back(Alone(value));
  for (const std::string& line : lines) {
    EXPECT_EQ(forms::LocalTextBytes(line), ThroughCommandText(line)) << line;
  }
}

// A refresh of axis 1 whose replies hold bytes beyond ASCII; each such byte ends a number
// or, in front, leaves it without one, and blanks are dropped wherever they stand.
struct NonAsciiCase {
  const char* name;
  std::vector<std::string> replies;  // to SB3, SB1 and SB2, as many as are asked
  std::string positionReply;
  const char* status;
  const char* position;
};

const NonAsciiCase kNonAscii[] = {
    {"AfterTheDigits",
     {"1\xE9", "64\xFF"},
     "12\xB5"
     "34",
     "Moving",
     "12"},
    {"SpellingOneCharacter",
     {"1\x80", "6\xC3\xA9", "3\xA0"},
     "-4\xF0\x9F\x98\x80"
     "5",
     "The stage has not been connected.",
     "-4"},
    {"InFront",
     {"\xE9"
      "1"},
     "\xA0"
     "77",
     "Axis selection is impossible",
     "0"},
    {"AmongBlanks", {" 1 \x85", "\t0\xD0"}, "7 7\xC3", "Stop", "77"},
    {"AfterTheSign",
     {"1", "2",
      "-\xE2"
      "1"},
     "+\xC3\xA9"
     "9",
     "earlier text",
     "0"},
};

class NonAsciiReplies : public forms_test::ScriptedWindowRig,
                        public testing::WithParamInterface<NonAsciiCase> {};

TEST_P(NonAsciiReplies, ShowTheSameTextsAndCounts) {
  const NonAsciiCase& c = GetParam();
  const char* registers[] = {"Axis1:SB3?", "Axis1:SB1?", "Axis1:SB2?"};
  std::vector<Responder> responders;
  for (std::size_t i = 0; i < c.replies.size(); ++i) {
    responders.push_back(ForLine(registers[i], {ReplyLine(c.replies[i])}));
  }
  responders.push_back(ForLine("Axis1:Position?", {ReplyLine(c.positionReply)}));
  ASSERT_NO_FATAL_FAILURE(Start(std::move(responders)));
  Box("txtStatus")->setText(QStringLiteral("earlier text"));

  QTest::mouseClick(AxisButton(0), Qt::LeftButton);

  EXPECT_EQ(Status(), QString::fromLatin1(c.status));
  EXPECT_EQ(Position(), QString::fromLatin1(c.position));
  EXPECT_EQ(NewLines(),
            forms_test::Join(test_support::StatusLines(1, c.replies.size()), {"Axis1:Position?"}));
}

INSTANTIATE_TEST_SUITE_P(Replies, NonAsciiReplies, testing::ValuesIn(kNonAscii),
                         test_support::CaseName());

}  // namespace
