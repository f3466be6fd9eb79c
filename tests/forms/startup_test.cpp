// The start-up against controllers that answer the identity query with exact bytes, and
// against none: the boxes shown in order, the result, the bytes the controller received,
// and the window's state when the start-up lets it open.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "grb_usb.h"
#include "qt_printers.h"
#include "scripted_window_rig.h"
#include "sim_process.h"

namespace {

using test_support::PrintTo;

using forms_test::ErrorBox;
using forms_test::ProgramBox;
using forms_test::SeenBox;
using test_support::ForAnyLine;
using test_support::Late;
using test_support::Never;
using test_support::ReplyLine;
using test_support::Split;
using test_support::Whole;
using namespace std::chrono_literals;

constexpr const char* kNotConnected = "Please, connect the K450 controller";
constexpr const char* kNotSeries = "Please, connect the K450 series controllers to USB port1";
constexpr const char* kInUse = "The K450 controller is in use by another program.";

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

class Startup : public forms_test::ScriptedWindowRig,
                public testing::WithParamInterface<StartupCase> {};

TEST_P(Startup, ShowsItsBoxesInOrderAndOpensTheWindowOnlyForTheSeries) {
  const StartupCase& c = GetParam();
  if (c.reply) Publish({ForAnyLine({*c.reply})});

  // Whatever the state was, the start-up sets it afresh.
  probe_.bBusy() = true;
  probe_.bStopRequest() = true;
  probe_.iAxis() = 5;
  ShowCounter shows;
  window_.installEventFilter(&shows);

  const bool started = window_.Startup();

  EXPECT_EQ(started, c.passes);
  EXPECT_EQ(answerer_.Boxes(), c.boxes);
  EXPECT_EQ(shows.shows, 0);
  EXPECT_FALSE(window_.isVisible());
  if (controller_) {
    EXPECT_EQ(controller_->Received(), "*IDN?\r");
    EXPECT_EQ(grb_usb::bDriverOpen, 1);
  } else {
    EXPECT_EQ(grb_usb::bDriverOpen, 0);
  }
  EXPECT_FALSE(probe_.bBusy());
  EXPECT_FALSE(probe_.bStopRequest());
  EXPECT_EQ(probe_.iAxis(), 1);
  if (!started) return;

  EXPECT_TRUE(AxisButton(0)->isChecked());
  EXPECT_TRUE(Find<QRadioButton>("optMoveStyle(0)")->isChecked());
  auto* origin = Find<QComboBox>("cmbOrg");
  EXPECT_EQ(origin->currentIndex(), 0);
  EXPECT_EQ(origin->currentText(), "ORG 1");
  EXPECT_EQ(origin->currentData(), QVariant(1));
  EXPECT_EQ(Box("txtLSpeed")->text(), "100");
  EXPECT_EQ(Box("txtRate")->text(), "10");
  EXPECT_EQ(Box("txtSpeed")->text(), "1000");
  EXPECT_EQ(Box("txtStep")->text(), "100");
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(Position(), "");
  EXPECT_EQ(Find<QPushButton>("btnMove(0)")->text(), ">>>");
  EXPECT_EQ(Find<QPushButton>("btnMove(1)")->text(), "<<<");
  EXPECT_TRUE(Find("txtStep")->isEnabled());
  EXPECT_TRUE(Find("cmbOrg")->isEnabled());
  EXPECT_FALSE(Find<QTimer>("Timer1")->isActive());

  ASSERT_NO_FATAL_FAILURE(Show());
  EXPECT_EQ(QApplication::focusWidget(), Find("btnMove(1)"));
  // The start-up sent nothing but the identity query.
  EXPECT_EQ(controller_->Received(), "*IDN?\r");
}

INSTANTIATE_TEST_SUITE_P(Replies, Startup, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<StartupCase>& param) {
                           return std::string(param.param.name);
                         });

// The identity exchange against a real simulator, as the operator starts the panel.
using StartupWithSimulator = forms_test::WindowRig;

TEST_F(StartupWithSimulator, OpensAgainstK450Sim) {
  test_support::SimProcess sim(K450SIM_PATH, {});
  ASSERT_TRUE(sim.Ready());
  EXPECT_TRUE(window_.Startup());
  EXPECT_TRUE(answerer_.Boxes().empty());
}

// Another program holds the controller (claim_holder, a program of the tests that claims it
// and holds it until it is ended): the start-up says so and ends before it opens the driver
// connection or sends a line; once the other has ended, the start-up goes on.
using ClaimAtStartup = forms_test::ScriptedWindowRig;

TEST_F(ClaimAtStartup, SaysTheControllerIsInUseAndSendsNothing) {
  Publish({ForAnyLine({ReplyLine("VELTRA,K450")})});
  test_support::SimProcess holder(CLAIM_HOLDER_PATH, {});
  ASSERT_TRUE(holder.Ready());
  ASSERT_EQ(holder.DevicePath(), "claimed");

  EXPECT_FALSE(window_.Startup());
  EXPECT_EQ(answerer_.Boxes(), std::vector<SeenBox>{ProgramBox(kInUse)});
  EXPECT_EQ(grb_usb::bDriverOpen, 0);
  EXPECT_EQ(controller_->Received(), "");
  EXPECT_FALSE(window_.isVisible());

  ASSERT_TRUE(WIFSIGNALED(holder.Stop(SIGTERM)));
  EXPECT_TRUE(window_.Startup());
  EXPECT_EQ(answerer_.Boxes().size(), 1U);
  EXPECT_EQ(controller_->Received(), "*IDN?\r");
}

// What takes the claim's place in the registry root is never used: the start-up names it
// and ends there.
TEST_F(ClaimAtStartup, NamesWhatStandsInTheWayOfTheClaim) {
  Publish({ForAnyLine({ReplyLine("VELTRA,K450")})});
  const std::string inUse = root_.File("in-use");
  std::ofstream(root_.File("elsewhere")) << "";
  ASSERT_EQ(symlink(root_.File("elsewhere").c_str(), inUse.c_str()), 0);

  EXPECT_FALSE(window_.Startup());
  const std::string text = "The K450 controller could not be claimed: \"" + inUse +
                           "\" is a symbolic link, not a regular file: remove it and try again.";
  EXPECT_EQ(answerer_.Boxes(), std::vector<SeenBox>{ProgramBox(text.c_str())});
  EXPECT_EQ(grb_usb::bDriverOpen, 0);
  EXPECT_EQ(controller_->Received(), "");
}

// Lines go out as the system's 8-bit bytes; every reply byte becomes one character of its
// own, also where bytes together would spell one character.
using LineProcedures = forms_test::ScriptedWindowRig;

TEST_F(LineProcedures, SendTheLineAndTurnEachReplyByteIntoOneCharacter) {
  Publish({ForAnyLine({Whole("A\xC3\xA9Z\r")})});
  ASSERT_NO_FATAL_FAILURE(OpenDriver());

  EXPECT_EQ(probe_.SendCommand(QStringLiteral("Axis1 Pos?")), 1);
  QString reply = QStringLiteral("left over");
  EXPECT_TRUE(probe_.ReceiveReply(reply));
  ASSERT_EQ(reply.size(), 4);
  EXPECT_EQ(reply.front(), QLatin1Char('A'));
  EXPECT_EQ(reply.back(), QLatin1Char('Z'));
  EXPECT_EQ(controller_->Received(), "Axis1 Pos?\r");
}

}  // namespace
