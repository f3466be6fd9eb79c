// The start-up against controllers that answer the identity query with exact bytes, and
// against none: the boxes shown in order, the result, the bytes the controller received,
// and the window's state when the start-up lets it open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "grb_usb.h"
#include "k400control.h"
#include "k400control_probe.h"
#include "message_box_answerer.h"
#include "qt_printers.h"
#include "scripted_controller.h"
#include "sim_process.h"

namespace {

using forms_test::ErrorBox;
using forms_test::MessageBoxAnswerer;
using forms_test::ProgramBox;
using forms_test::SeenBox;
using test_support::ForAnyLine;
using test_support::Late;
using test_support::Never;
using test_support::ReplyLine;
using test_support::ScriptedController;
using test_support::Split;
using test_support::Whole;
using namespace std::chrono_literals;

constexpr const char* kNotConnected = "Please, connect the K450 controller";
constexpr const char* kNotSeries = "Please, connect the K450 series controllers to USB port1";

// Counts the show events the window gets.
class ShowCounter : public QObject {
 public:
  int shows = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) ++shows;
    return QObject::eventFilter(watched, event);
  }
};

struct StartupCase {
  const char* name;
  std::optional<test_support::Reply> reply;  // nullopt: no controller at all
  bool passes;
  std::vector<SeenBox> boxes;
};

void PrintTo(const StartupCase& c, std::ostream* out) { *out << c.name; }

const StartupCase kCases[] = {
    {"NoController",
     std::nullopt,
     false,
     {ErrorBox("Initialize the driver failed."), ErrorBox("Open the driver failed"),
      ProgramBox("Transmittion failed.")}},
    {"BytesWithoutCarriageReturn", Whole("VELTRA,K450"), false, {ProgramBox(kNotConnected)}},
    {"NoAnswer", Never(), false, {ProgramBox(kNotConnected)}},
    {"AnswerAfterTheDeadline", Late("VELTRA,K450\r", 2500ms), false, {ProgramBox(kNotConnected)}},
    {"LowerCase", ReplyLine("veltra,k450"), false, {ProgramBox(kNotSeries)}},
    {"EightCharacters", ReplyLine("VELTRA,K"), false, {ProgramBox(kNotSeries)}},
    {"OtherSeries", ReplyLine("VELTRA,K3,SIM"), false, {ProgramBox(kNotSeries)}},
    {"EmptyLine", ReplyLine(""), false, {ProgramBox(kNotSeries)}},
    {"ExactlyTheSeries", ReplyLine("VELTRA,K4"), true, {}},
    {"SeriesAndMore", ReplyLine("VELTRA,K4xyz,whatever follows"), true, {}},
    {"InPieces", Split({"VEL", "TRA,K", "4", "50\r"}), true, {}},
    {"AnswerWithinTheDeadline", Late("VELTRA,K450\r", 200ms), true, {}},
};

class Startup : public testing::TestWithParam<StartupCase> {
 protected:
  test_support::PrivateRoot root_;
};

TEST_P(Startup, ShowsItsBoxesInOrderAndOpensTheWindowOnlyForTheSeries) {
  const StartupCase& c = GetParam();
  std::unique_ptr<ScriptedController> controller;
  if (c.reply) {
    controller = std::make_unique<ScriptedController>(
        std::vector<test_support::Responder>{ForAnyLine({*c.reply})});
  }

  K400Control window;
  K400ControlProbe probe(window);
  // Whatever the state was, the start-up sets it afresh.
  probe.bBusy() = true;
  probe.bStopRequest() = true;
  probe.iAxis() = 5;
  ShowCounter shows;
  window.installEventFilter(&shows);

  MessageBoxAnswerer answerer;
  const bool started = window.Startup();

  EXPECT_EQ(started, c.passes);
  EXPECT_EQ(answerer.Boxes(), c.boxes);
  EXPECT_EQ(shows.shows, 0);
  EXPECT_FALSE(window.isVisible());
  if (controller) {
    EXPECT_EQ(controller->Received(), "*IDN?\r");
    EXPECT_EQ(grb_usb::bDriverOpen, 1);
  } else {
    EXPECT_EQ(grb_usb::bDriverOpen, 0);
  }
  EXPECT_FALSE(probe.bBusy());
  EXPECT_FALSE(probe.bStopRequest());
  EXPECT_EQ(probe.iAxis(), 1);
  if (!started) return;

  auto find = [&window](const char* name) {
    return window.findChild<QWidget*>(QString::fromLatin1(name));
  };
  auto text = [&](const char* name) { return qobject_cast<QLineEdit*>(find(name))->text(); };
  EXPECT_TRUE(qobject_cast<QPushButton*>(find("optAxis(0)"))->isChecked());
  EXPECT_TRUE(qobject_cast<QRadioButton*>(find("optMoveStyle(0)"))->isChecked());
  auto* origin = qobject_cast<QComboBox*>(find("cmbOrg"));
  EXPECT_EQ(origin->currentIndex(), 0);
  EXPECT_EQ(origin->currentText(), "ORG 1");
  EXPECT_EQ(origin->currentData(), QVariant(1));
  EXPECT_EQ(text("txtLSpeed"), "100");
  EXPECT_EQ(text("txtRate"), "10");
  EXPECT_EQ(text("txtSpeed"), "1000");
  EXPECT_EQ(text("txtStep"), "100");
  EXPECT_EQ(text("txtStatus"), "");
  EXPECT_EQ(text("txtPosition"), "");
  EXPECT_EQ(qobject_cast<QPushButton*>(find("btnMove(0)"))->text(), ">>>");
  EXPECT_EQ(qobject_cast<QPushButton*>(find("btnMove(1)"))->text(), "<<<");
  EXPECT_TRUE(find("txtStep")->isEnabled());
  EXPECT_TRUE(find("cmbOrg")->isEnabled());
  EXPECT_FALSE(window.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());

  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_EQ(QApplication::focusWidget(), find("btnMove(1)"));
  // The start-up sent nothing but the identity query.
  EXPECT_EQ(controller->Received(), "*IDN?\r");
}

INSTANTIATE_TEST_SUITE_P(Replies, Startup, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<StartupCase>& param) {
                           return std::string(param.param.name);
                         });

// The identity exchange against a real simulator, as the operator starts the panel.
TEST(StartupWithSimulator, OpensAgainstK450Sim) {
  test_support::PrivateRoot root;
  test_support::SimProcess sim(K450SIM_PATH, {});
  ASSERT_TRUE(sim.Ready());
  K400Control window;
  MessageBoxAnswerer answerer;
  EXPECT_TRUE(window.Startup());
  EXPECT_TRUE(answerer.Boxes().empty());
}

// Lines go out as the system's 8-bit bytes; every reply byte becomes one character of its
// own, also where bytes together would spell one character.
TEST(LineProcedures, SendTheLineAndTurnEachReplyByteIntoOneCharacter) {
  test_support::PrivateRoot root;
  ScriptedController controller({ForAnyLine({Whole("A\xC3\xA9Z\r")})});
  grb_usb::InitDriver();
  grb_usb::OpenDriver();
  ASSERT_EQ(grb_usb::bDriverOpen, 1);
  K400Control window;
  K400ControlProbe probe(window);

  EXPECT_EQ(probe.SendCommand(QStringLiteral("Axis1 Pos?")), 1);
  QString reply = QStringLiteral("left over");
  EXPECT_TRUE(probe.ReceiveReply(reply));
  ASSERT_EQ(reply.size(), 4);
  EXPECT_EQ(reply.front(), QLatin1Char('A'));
  EXPECT_EQ(reply.back(), QLatin1Char('Z'));
  EXPECT_EQ(controller.Received(), "Axis1 Pos?\r");
}

}  // namespace
