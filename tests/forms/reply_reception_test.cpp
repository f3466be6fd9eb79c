// ReceiveReply against controllers that send very long lines: a long number comes back
// whole, and a flood without a carriage return ends the reception and the start-up about
// a second later with a bounded text.
#include <gtest/gtest.h>

#include <QString>
#include <chrono>
#include <string>
#include <vector>

#include "line_framing.h"
#include "qt_printers.h"
#include "scripted_window_rig.h"

namespace {

using Clock = std::chrono::steady_clock;
using line_framing::kMaxReplyBytes;

// A hang, not a speed: each reception below should end after about one second.
constexpr std::chrono::seconds kHangBound{5};

// What a flooding controller writes again and again without a carriage return, as fast as
// the host reads, until it goes.
constexpr char kFloodLetter = 'x';

// Sets `controller` flooding from now on.
void Flood(test_support::ScriptedController& controller) {
  controller.StartFlood(std::string(65536, kFloodLetter));
}

// Texts of any length compared; a long one is shown by its length only.
testing::AssertionResult SameText(const QString& got, const QString& expected) {
  if (got == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure() << got.size() << " characters instead of " << expected.size()
                                     << (got.size() < 80 ? ": \"" + got.toStdString() + '"' : "");
}

// The window stands by unstarted; the tests open the driver, or run the start-up.
using ReplyReception = forms_test::ScriptedWindowRig;

TEST_F(ReplyReception, NumberOfThreeHundredThousandDigitsComesBackWhole) {
  std::string digits;
  while (digits.size() < 300000) digits += "1234567890";
  Publish({test_support::ForAnyLine({test_support::Whole(digits + "\r")})});
  ASSERT_NO_FATAL_FAILURE(OpenDriver());

  ASSERT_EQ(probe_.SendCommand(QStringLiteral("Axis1 Pos?")), 1);
  QString reply;
  EXPECT_TRUE(probe_.ReceiveReply(reply));
  EXPECT_TRUE(SameText(reply, QString::fromLatin1(digits)));
}

TEST_F(ReplyReception, FloodEndsWithTheLongestKeptLine) {
  test_support::ScriptedController controller(test_support::kDrivenByTest);
  Flood(controller);
  ASSERT_NO_FATAL_FAILURE(OpenDriver());

  QString reply = QStringLiteral("left over");
  const auto start = Clock::now();
  EXPECT_FALSE(probe_.ReceiveReply(reply));
  EXPECT_LT(Clock::now() - start, kHangBound);
  EXPECT_TRUE(
      SameText(reply, QString(static_cast<qsizetype>(kMaxReplyBytes), QLatin1Char(kFloodLetter))));
}

// The operator starting the panel against such a peer is told to connect the controller.
TEST_F(ReplyReception, FloodAtStartupTellsTheOperatorToConnectTheController) {
  test_support::ScriptedController controller(test_support::kDrivenByTest);
  Flood(controller);

  const auto start = Clock::now();
  EXPECT_FALSE(window_.Startup());
  EXPECT_LT(Clock::now() - start, kHangBound);
  EXPECT_EQ(answerer_.Boxes(), std::vector<forms_test::SeenBox>{
                                   forms_test::ProgramBox("Please, connect the K450 controller")});
}

}  // namespace
