// The position setting in the main window, against a scripted controller on real sockets:
// the exact preset line each entry sends to the selected axis and the refresh that
// follows it, what Cancel, the close box, Enter and Escape send (nothing), a refused
// entry and its correction, a fresh dialog for every click, and a preset that cannot be
// sent.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "case_name.h"
#include "dlg_set_position.h"
#include "modal_dialog_driver.h"
#include "qt_printers.h"
#include "scripted_window_rig.h"

namespace {

using test_support::PrintTo;

using forms_test::CancelButtonOf;
using forms_test::Join;
using forms_test::ModalDialogDriver;
using forms_test::NewPositionBox;
using forms_test::OKButtonOf;
using forms_test::ProgramBox;
using forms_test::RefreshLines;
using forms_test::SeenBox;
using forms_test::StoppedAxis;
using forms_test::TypeInto;
using test_support::ForLine;
using test_support::ReplyLine;
using test_support::Responder;

constexpr const char* kRefused = "Input of the value is inproper.";
constexpr const char* kBeforeCount = "111";  // the count the axis click's refresh shows

std::string Axis(int axis) { return "Axis" + std::to_string(axis); }

class PositionSetting : public forms_test::ScriptedWindowRig {
 protected:
  // A controller that answers the identity query and the refresh of every axis: status
  // "Stop", the count kBeforeCount at the first position query of an axis and
  // `presetCount` from the second on, as a controller that took the preset answers.
  void Start(const std::string& presetCount = "0") {
    std::vector<Responder> responders;
    for (int axis = 1; axis <= 6; ++axis) {
      for (Responder& responder :
           StoppedAxis(axis, {ReplyLine(kBeforeCount), ReplyLine(presetCount)})) {
        responders.push_back(std::move(responder));
      }
    }
    ScriptedWindowRig::Start(std::move(responders));
  }

  // Selects the axis (index 0 to 5) with its button; its refresh shows kBeforeCount.
  void SelectAxis(int index) {
    QTest::mouseClick(AxisButton(index), Qt::LeftButton);
    ASSERT_EQ(NewLines(), RefreshLines(index + 1));
    ASSERT_EQ(Position(), kBeforeCount);
    Box("txtStatus")->setText(QStringLiteral("earlier text"));
  }

  // Clicks "Position setting"; returns once the click's handler has ended.
  void ClickSetPosition() {
    QTest::mouseClick(Find<QPushButton>("btnSetPosition"), Qt::LeftButton);
    EXPECT_EQ(Dialogs(), 0) << "no dialog outlives the click";
  }

  static int Dialogs() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (dynamic_cast<dlgSetPosition*>(widget) != nullptr) ++count;
    }
    return count;
  }

  void TearDown() override {
    EXPECT_EQ(driver_.LeftOpen(), 0) << "a step left the dialog open";
    EXPECT_EQ(driver_.Pending(), 0U) << "a dialog did not open";
  }

  ModalDialogDriver driver_;
};

// Each entry, OK pressed once, on the axis of the case.
struct EntryCase {
  const char* name;
  int axisIndex;      // the axis button pressed before: 0 to 5 for X to W
  const char* text;   // typed over the start text; nullptr: the start text stays
  const char* count;  // the count preset; nullptr: the entry is refused
};

void PrintTo(const EntryCase& c, std::ostream* out) {
  *out << '"' << (c.text != nullptr ? c.text : "(start text)") << "\" on axis " << c.axisIndex + 1;
}

const EntryCase kEntries[] = {
    {"StartText", 0, nullptr, "0"},
    {"Highest", 5, "99999999", "99999999"},
    {"Lowest", 1, "-99999999", "-99999999"},
    {"LeadingZeros", 2, "007", "7"},
    {"FifteenTenths", 3, "15e-1", "2"},
    {"TwentyFiveTenths", 4, "25e-1", "2"},
    {"ThirtyFiveTenths", 0, "35e-1", "4"},
    {"MinusTwentyFiveTenths", 5, "-25e-1", "-2"},
    {"PlusSignAndBlanks", 2, " +12 ", "12"},
    {"Exponent", 1, "1E3", "1000"},
    {"AboveHighest", 5, "100000000", nullptr},
    {"BelowLowest", 0, "-100000000", nullptr},
    {"FullStop", 3, "10.0", nullptr},
    {"Empty", 4, "", nullptr},
    {"Letters", 1, "abc", nullptr},
};

class PositionSettingEntries : public PositionSetting,
                               public testing::WithParamInterface<EntryCase> {};

TEST_P(PositionSettingEntries, PresetsTheSelectedAxisAndRefreshesOrRefusesAndSendsNothing) {
  const EntryCase& c = GetParam();
  const int axis = c.axisIndex + 1;
  Start(c.count != nullptr ? c.count : "0");
  SelectAxis(c.axisIndex);

  driver_.Then([&c](dlgSetPosition& dialog) {
    EXPECT_EQ(NewPositionBox(dialog)->text(), "0");
    if (c.text != nullptr) TypeInto(NewPositionBox(dialog), QString::fromLatin1(c.text));
    QTest::mouseClick(OKButtonOf(dialog), Qt::LeftButton);
    if (dialog.isVisible()) QTest::mouseClick(CancelButtonOf(dialog), Qt::LeftButton);
  });
  ClickSetPosition();

  if (c.count != nullptr) {
    EXPECT_EQ(NewLines(), Join({Axis(axis) + ":Position " + c.count}, RefreshLines(axis)));
    EXPECT_EQ(Position(), QString::fromLatin1(c.count)) << "the refresh after the preset";
    EXPECT_EQ(Status(), "Stop");
    EXPECT_TRUE(answerer_.Boxes().empty());
  } else {
    EXPECT_EQ(NewLines(), std::vector<std::string>{});
    EXPECT_EQ(Position(), kBeforeCount) << "no refresh";
    EXPECT_EQ(Status(), "earlier text");
    EXPECT_EQ(answerer_.Boxes(), std::vector<SeenBox>{ProgramBox(kRefused)});
  }
}

INSTANTIATE_TEST_SUITE_P(Entries, PositionSettingEntries, testing::ValuesIn(kEntries),
                         test_support::CaseName());

// Leaving the dialog without an accepted entry.
struct LeaveCase {
  const char* name;
  std::function<void(dlgSetPosition&)> leave;
};

const LeaveCase kLeaves[] = {
    {"Cancel",
     [](dlgSetPosition& dialog) { QTest::mouseClick(CancelButtonOf(dialog), Qt::LeftButton); }},
    {"CloseBox", [](dlgSetPosition& dialog) { dialog.windowHandle()->close(); }},
    {"CloseBoxAfterARefusedEntry",
     [](dlgSetPosition& dialog) {
       TypeInto(NewPositionBox(dialog), QStringLiteral("1.5"));
       QTest::mouseClick(OKButtonOf(dialog), Qt::LeftButton);
       dialog.windowHandle()->close();
     }},
    {"EnterEscapeThenCancel",
     [](dlgSetPosition& dialog) {
       QTest::keyClick(NewPositionBox(dialog), Qt::Key_Return);
       QTest::keyClick(NewPositionBox(dialog), Qt::Key_Escape);
       QTest::keyClick(OKButtonOf(dialog), Qt::Key_Return);
       QTest::qWait(50);
       EXPECT_TRUE(dialog.isVisible()) << "Enter and Escape leave the dialog open";
       QTest::mouseClick(CancelButtonOf(dialog), Qt::LeftButton);
     }},
};

class PositionSettingLeaves : public PositionSetting,
                              public testing::WithParamInterface<LeaveCase> {};

TEST_P(PositionSettingLeaves, SendNothingAndDoNotRefresh) {
  Start();
  SelectAxis(3);
  driver_.Then([&leave = GetParam().leave](dlgSetPosition& dialog) {
    TypeInto(NewPositionBox(dialog), QStringLiteral("123"));
    leave(dialog);
  });
  ClickSetPosition();
  EXPECT_EQ(NewLines(), std::vector<std::string>{});
  EXPECT_EQ(Position(), kBeforeCount);
  EXPECT_EQ(Status(), "earlier text");
}

INSTANTIATE_TEST_SUITE_P(Ways, PositionSettingLeaves, testing::ValuesIn(kLeaves),
                         test_support::CaseName());

TEST_F(PositionSetting, RefusedEntriesShowTheMessageOncePerOKAndTheCorrectionIsPreset) {
  Start("-4321");
  SelectAxis(1);
  driver_.Then([this](dlgSetPosition& dialog) {
    QLineEdit* box = NewPositionBox(dialog);
    TypeInto(box, QStringLiteral("-4321.0"));
    for (std::size_t attempt = 1; attempt <= 3; ++attempt) {
      QTest::mouseClick(OKButtonOf(dialog), Qt::LeftButton);
      EXPECT_EQ(answerer_.Boxes().size(), attempt);
      EXPECT_TRUE(QTest::qWaitFor([box] { return QApplication::focusWidget() == box; }));
      EXPECT_EQ(box->selectedText(), "-4321.0");
    }
    EXPECT_EQ(NewLines(), std::vector<std::string>{}) << "nothing sent while refused";
    QTest::keyClicks(box, QStringLiteral("-4321"));  // replaces the selected text
    QTest::mouseClick(OKButtonOf(dialog), Qt::LeftButton);
  });
  ClickSetPosition();
  EXPECT_EQ(answerer_.Boxes(), std::vector<SeenBox>(3, ProgramBox(kRefused)));
  EXPECT_EQ(NewLines(), Join({"Axis2:Position -4321"}, RefreshLines(2)));
  EXPECT_EQ(Position(), "-4321");
}

TEST_F(PositionSetting, EveryClickOpensAFreshDialogWithTheStartTextAndTheFocusOnOK) {
  Start("55");
  SelectAxis(5);
  std::vector<QString> openedWith;
  const auto note = [&openedWith](dlgSetPosition& dialog) {
    openedWith.push_back(NewPositionBox(dialog)->text());
    EXPECT_EQ(QApplication::focusWidget(), OKButtonOf(dialog));
    EXPECT_FALSE(dialog.OK);
  };
  driver_.Then([&note](dlgSetPosition& dialog) {
    note(dialog);
    TypeInto(NewPositionBox(dialog), QStringLiteral("55"));
    QTest::mouseClick(OKButtonOf(dialog), Qt::LeftButton);
  });
  driver_.Then([&note](dlgSetPosition& dialog) {
    note(dialog);
    TypeInto(NewPositionBox(dialog), QStringLiteral("66"));
    QTest::mouseClick(CancelButtonOf(dialog), Qt::LeftButton);
  });
  driver_.Then([&note](dlgSetPosition& dialog) {
    note(dialog);
    QTest::mouseClick(OKButtonOf(dialog), Qt::LeftButton);
  });

  ClickSetPosition();
  EXPECT_EQ(NewLines(), Join({"Axis6:Position 55"}, RefreshLines(6)));
  ClickSetPosition();
  EXPECT_EQ(NewLines(), std::vector<std::string>{});
  ClickSetPosition();
  EXPECT_EQ(NewLines(), Join({"Axis6:Position 0"}, RefreshLines(6)));

  EXPECT_EQ(driver_.Opened(), 3);
  EXPECT_EQ(openedWith, (std::vector<QString>{"0", "0", "0"}));
}

TEST_F(PositionSetting, PresetThatCannotBeSentReportsNothingAndTheRefreshShowsTheFailure) {
  Start();
  SelectAxis(0);
  controller_->Unplug();
  driver_.Then([](dlgSetPosition& dialog) {
    TypeInto(NewPositionBox(dialog), QStringLiteral("5"));
    QTest::mouseClick(OKButtonOf(dialog), Qt::LeftButton);
  });
  ClickSetPosition();
  EXPECT_TRUE(answerer_.Boxes().empty());
  EXPECT_EQ(Status(), "Transmission error has occurred.");
  EXPECT_EQ(Position(), "0");
}

}  // namespace
