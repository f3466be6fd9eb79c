// The status and position display in the window, against a scripted controller on real
// sockets: the text each set of register replies writes, the exact lines each refresh sends
// in order, the failures of each exchange, the position shown, the axis buttons and the
// timer's tick.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "case_name.h"
#include "display_cases.h"
#include "qt_printers.h"
#include "scripted_window_rig.h"
#include "sim_process.h"

namespace {

using test_support::PrintTo;

using forms_test::Join;
using forms_test::RefreshLines;
using test_support::ForLine;
using test_support::ForPrefix;
using test_support::Late;
using test_support::Never;
using test_support::ReplyLine;
using test_support::Responder;
using test_support::StatusLines;
using test_support::ThenUnplug;
using namespace std::chrono_literals;

constexpr const char* kEarlierText = "earlier text";

class Display : public forms_test::ScriptedWindowRig {
 protected:
  // As the rig starts it, with an earlier text in the status box.
  void Start(std::vector<Responder> responders) {
    ASSERT_NO_FATAL_FAILURE(ScriptedWindowRig::Start(std::move(responders)));
    Box("txtStatus")->setText(QString::fromLatin1(kEarlierText));
  }

  void ClickAxis(int index) { QTest::mouseClick(AxisButton(index), Qt::LeftButton); }
};

// Every set of register replies, through a click on the Z button (axis 3).
class DisplayStatus : public Display,
                      public testing::WithParamInterface<test_support::StatusCase> {};

TEST_P(DisplayStatus, WritesTheTextAfterExactlyTheseLinesAndThenThePosition) {
  const test_support::StatusCase& c = GetParam();
  const char* registers[] = {"Axis3:SB3?", "Axis3:SB1?", "Axis3:SB2?"};
  std::vector<Responder> responders;
  for (std::size_t i = 0; i < c.replies.size(); ++i) {
    responders.push_back(ForLine(registers[i], {ReplyLine(c.replies[i])}));
  }
  responders.push_back(ForLine("Axis3:Position?", {ReplyLine("-77")}));
  Start(std::move(responders));

  ClickAxis(2);

  EXPECT_EQ(Status(), QString::fromLatin1(c.text != nullptr ? c.text : kEarlierText));
  EXPECT_EQ(Position(), "-77");
  EXPECT_EQ(NewLines(), Join(StatusLines(3, c.replies.size()), {"Axis3:Position?"}));
  EXPECT_TRUE(answerer_.Boxes().empty()) << "failures go into the status box only";
}

INSTANTIATE_TEST_SUITE_P(Registers, DisplayStatus, testing::ValuesIn(test_support::StatusCases()),
                         test_support::CaseName());

// A status exchange that fails: a send after the device was taken away, or a reply that
// does not come in time. The position is queried all the same.
struct FailureCase {
  const char* name;
  std::vector<Responder> responders;  // besides the identity query
  std::vector<std::string> lines;     // after the identity query
  const char* status;
  const char* position;
};

const FailureCase kFailures[] = {
    {"SB1NotSent",
     {ForLine("Axis1:SB3?", {ThenUnplug(ReplyLine("1"))})},
     {"Axis1:SB3?"},
     "Trasmission error has occurred.",
     "0"},
    {"SB2NotSent",
     {ForLine("Axis1:SB3?", {ReplyLine("1")}), ForLine("Axis1:SB1?", {ThenUnplug(ReplyLine("2"))})},
     {"Axis1:SB3?", "Axis1:SB1?"},
     "Transmission error has occurred.",
     "0"},
    {"PositionNotSent",
     {ForLine("Axis1:SB3?", {ReplyLine("1")}), ForLine("Axis1:SB1?", {ThenUnplug(ReplyLine("0"))})},
     {"Axis1:SB3?", "Axis1:SB1?"},
     "Stop",
     "0"},
    {"NoReplyToSB3",
     {ForLine("Axis1:SB3?", {Never()}), ForLine("Axis1:Position?", {ReplyLine("1000")})},
     {"Axis1:SB3?", "Axis1:Position?"},
     "Receiving error has occurred.",
     "1000"},
    {"NoReplyToSB1",
     {ForLine("Axis1:SB3?", {ReplyLine("1")}), ForLine("Axis1:SB1?", {Never()}),
      ForLine("Axis1:Position?", {ReplyLine("-500")})},
     {"Axis1:SB3?", "Axis1:SB1?", "Axis1:Position?"},
     "Receiving error has occurred.",
     "-500"},
    {"NoReplyToSB2",
     {ForLine("Axis1:SB3?", {ReplyLine("1")}), ForLine("Axis1:SB1?", {ReplyLine("4")}),
      ForLine("Axis1:SB2?", {Never()}), ForLine("Axis1:Position?", {ReplyLine("12")})},
     {"Axis1:SB3?", "Axis1:SB1?", "Axis1:SB2?", "Axis1:Position?"},
     "Receiving error has occurred.",
     "12"},
    {"SB3WithoutCarriageReturn",
     {ForLine("Axis1:SB3?", {test_support::Whole("1")}),
      ForLine("Axis1:Position?", {ReplyLine("5")})},
     {"Axis1:SB3?", "Axis1:Position?"},
     "Receiving error has occurred.",
     "5"},
    // A reply after the deadline is matched by order alone: it is read as the reply to the
    // position query that follows, and the position's own reply comes after it.
    {"SB1AfterTheDeadline",
     {ForLine("Axis1:SB3?", {ReplyLine("1")}), ForLine("Axis1:SB1?", {Late("64\r", 1500ms)}),
      ForLine("Axis1:Position?", {ReplyLine("9")})},
     {"Axis1:SB3?", "Axis1:SB1?", "Axis1:Position?"},
     "Receiving error has occurred.",
     "64"},
};

class DisplayFailure : public Display, public testing::WithParamInterface<FailureCase> {};

TEST_P(DisplayFailure, WritesTheFailureAndStillShowsThePosition) {
  const FailureCase& c = GetParam();
  Start(c.responders);

  ClickAxis(0);

  EXPECT_EQ(Status(), QString::fromLatin1(c.status));
  EXPECT_EQ(Position(), QString::fromLatin1(c.position));
  EXPECT_EQ(NewLines(), c.lines);
  EXPECT_TRUE(answerer_.Boxes().empty()) << "failures go into the status box only";
}

INSTANTIATE_TEST_SUITE_P(Exchanges, DisplayFailure, testing::ValuesIn(kFailures),
                         test_support::CaseName());

// The device gone before the refresh: the SB3 query cannot be sent, and the position query
// is still tried.
TEST_F(Display, SB3NotSentWritesTheTransmissionError) {
  Start({ForLine("Axis1:SB3?", {ReplyLine("1")})});
  controller_->Unplug();

  ClickAxis(0);

  EXPECT_EQ(Status(), "Transmission error has occurred.");
  EXPECT_EQ(Position(), "0");
  EXPECT_EQ(NewLines(), std::vector<std::string>{});
  EXPECT_TRUE(answerer_.Boxes().empty());
}

class DisplayPosition : public Display,
                        public testing::WithParamInterface<test_support::PositionCase> {};

TEST_P(DisplayPosition, ShowsTheCountInPlainDecimal) {
  const test_support::PositionCase& c = GetParam();
  Start({ForLine("Axis2:SB3?", {ReplyLine("0")}),
         ForLine("Axis2:Position?", {c.reply ? ReplyLine(*c.reply) : Never()})});
  Box("txtPosition")->setText(QStringLiteral("123456"));

  ClickAxis(1);

  EXPECT_EQ(Position(), QString::fromLatin1(c.shown));
  EXPECT_EQ(Status(), "Axis selection is impossible");
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"Axis2:SB3?", "Axis2:Position?"}));
}

INSTANTIATE_TEST_SUITE_P(Replies, DisplayPosition, testing::ValuesIn(test_support::PositionCases()),
                         test_support::CaseName());

// Each axis button selects its axis: the refresh's lines go to it, and it alone is down.
class AxisSelection : public Display, public testing::WithParamInterface<int> {};

TEST_P(AxisSelection, AddressesTheRefreshToTheButtonsAxisAndKeepsOnlyItDown) {
  const int index = GetParam();
  const std::string address = "Axis" + std::to_string(index + 1);
  Start({ForLine(address + ":SB3?", {ReplyLine("1")}), ForLine(address + ":SB1?", {ReplyLine("0")}),
         ForLine(address + ":Position?", {ReplyLine(std::to_string(100 * (index + 1)))}),
         ForPrefix("Axis", {ReplyLine("0")})});
  const int other = index == 0 ? 5 : 0;
  ClickAxis(other);
  const std::string otherAddress = "Axis" + std::to_string(other + 1);
  EXPECT_EQ(NewLines(),
            (std::vector<std::string>{otherAddress + ":SB3?", otherAddress + ":Position?"}));

  ClickAxis(index);

  EXPECT_EQ(probe_.iAxis(), index + 1);
  EXPECT_EQ(Status(), "Stop");
  EXPECT_EQ(Position(), QString::number(100 * (index + 1)));
  EXPECT_EQ(NewLines(), RefreshLines(index + 1));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(AxisButton(i)->isChecked(), i == index) << i;
}

INSTANTIATE_TEST_SUITE_P(Buttons, AxisSelection, testing::Range(0, 6),
                         [](const testing::TestParamInfo<int>& button) {
                           return "Index" + std::to_string(button.param);
                         });

// A second click on the button that is down keeps it down and refreshes again.
TEST_F(Display, ClickOnTheSelectedButtonRefreshesAgain) {
  Start({ForLine("Axis4:SB3?", {ReplyLine("1")}),
         ForLine("Axis4:SB1?", {ReplyLine("64"), ReplyLine("0")}),
         ForLine("Axis4:Position?", {ReplyLine("10"), ReplyLine("20")})});
  ClickAxis(3);
  EXPECT_EQ(Status(), "Moving");
  EXPECT_EQ(Position(), "10");
  EXPECT_EQ(NewLines(), RefreshLines(4));

  ClickAxis(3);

  EXPECT_TRUE(AxisButton(3)->isChecked());
  EXPECT_EQ(AxisButton(3)->group()->checkedButton(), AxisButton(3));
  EXPECT_EQ(Status(), "Stop");
  EXPECT_EQ(Position(), "20");
  EXPECT_EQ(NewLines(), RefreshLines(4));
}

// A status text that the refresh keeps may be one written for another axis.
TEST_F(Display, KeptTextMayComeFromAnotherAxis) {
  Start({ForLine("Axis1:SB3?", {ReplyLine("1")}), ForLine("Axis1:SB1?", {ReplyLine("2")}),
         ForLine("Axis1:SB2?", {ReplyLine("8")}), ForLine("Axis2:SB3?", {ReplyLine("1")}),
         ForLine("Axis2:SB1?", {ReplyLine("2")}), ForLine("Axis2:SB2?", {ReplyLine("0")}),
         ForPrefix("Axis", {ReplyLine("0")})});
  ClickAxis(0);
  EXPECT_EQ(Status(), "The CCW software limit has been detected.");
  ClickAxis(1);
  EXPECT_EQ(Status(), "The CCW software limit has been detected.");
  EXPECT_EQ(probe_.iAxis(), 2);
}

// A status text wider than the box shows its start, where the messages differ: drawn, the
// two software limits share their first characters and nothing else.
TEST_F(Display, AStatusWiderThanTheBoxShowsItsStart) {
  Start({ForLine("Axis1:SB3?", {ReplyLine("1")}), ForLine("Axis1:SB1?", {ReplyLine("4")}),
         ForLine("Axis1:SB2?", {ReplyLine("8"), ReplyLine("4")}),
         ForLine("Axis1:Position?", {ReplyLine("0")})});
  QLineEdit* box = Box("txtStatus");
  std::vector<QImage> drawn;
  for (const char* text :
       {"The CCW software limit has been detected.", "The CW software limit has been detected."}) {
    ClickAxis(0);
    ASSERT_EQ(Status(), QString::fromLatin1(text));
    ASSERT_GT(box->fontMetrics().horizontalAdvance(Status()), box->width()) << "fits: " << text;
    EXPECT_FALSE(box->hasSelectedText());
    drawn.push_back(box->grab().toImage());
  }
  // Both begin "The C": the left edges agree as far as the texts do.
  const int common = box->fontMetrics().horizontalAdvance(QStringLiteral("The"));
  const QRect start(0, 0, common, box->height());
  EXPECT_EQ(drawn[0].copy(start), drawn[1].copy(start));
  EXPECT_NE(drawn[0], drawn[1]) << "the direction of the limit is not to be seen";
}

// The timer's tick is a refresh: while it runs, the selected axis is queried again and
// again, and the boxes follow the controller.
TEST_F(Display, TimerTickRefreshes) {
  Start({ForLine("Axis1:SB3?", {ReplyLine("1")}),
         ForLine("Axis1:SB1?", {ReplyLine("64"), ReplyLine("64"), ReplyLine("0")}),
         ForLine("Axis1:Position?", {ReplyLine("5"), ReplyLine("6"), ReplyLine("7")})});
  auto* timer = Find<QTimer>("Timer1");
  ASSERT_NE(timer, nullptr);
  timer->start(10);
  EXPECT_TRUE(QTest::qWaitFor([this] { return Position() == "7"; }, 20000));
  timer->stop();

  EXPECT_EQ(Status(), "Stop");
  const std::vector<std::string> lines = NewLines();
  ASSERT_GE(lines.size(), 9u);
  ASSERT_EQ(lines.size() % 3, 0u);
  for (std::size_t i = 0; i < lines.size(); i += 3) {
    EXPECT_EQ((std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(i),
                                        lines.begin() + static_cast<std::ptrdiff_t>(i + 3))),
              RefreshLines(1));
  }
}

// A simulator killed outright between two refreshes: the device is gone, so the next
// refresh cannot send its first query, says so, and shows the position as 0.
using DisplayWithSimulator = forms_test::WindowRig;

TEST_F(DisplayWithSimulator, KilledSimulatorShowsTheTransmissionErrorAndPositionZero) {
  test_support::SimProcess sim(K450SIM_PATH, {});
  ASSERT_TRUE(sim.Ready());
  ASSERT_NO_FATAL_FAILURE(StartAndShow());
  ASSERT_NE(sim.Stop(SIGKILL), -1);

  AxisButton(5)->click();

  EXPECT_EQ(Status(), "Transmission error has occurred.");
  EXPECT_EQ(Position(), "0");
  EXPECT_TRUE(answerer_.Boxes().empty());
}

}  // namespace
