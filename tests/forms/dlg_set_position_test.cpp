// The position-setting dialog on its own: its definition (frame, controls, tab order,
// opening focus, no default or cancel button) and what its buttons, its close box and
// the Enter and Escape keys do while it is shown modally, with the panel's own input
// check.
#include "dlg_set_position.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <memory>
#include <vector>

#include "case_name.h"
#include "modal_dialog_driver.h"
#include "qt_printers.h"
#include "window_owner.h"
#include "window_rig.h"

namespace {

using test_support::PrintTo;

using forms_test::CancelButtonOf;
using forms_test::ModalDialogDriver;
using forms_test::NewPositionBox;
using forms_test::OKButtonOf;
using forms_test::ProgramBox;
using forms_test::SeenBox;
using forms_test::TypeInto;

// Compared as a whole with the text of the recorded message box, so it has to match the dialog's
// message letter for letter.
constexpr const char* kRefused = "Input of the value is inproper.";

// The main window stands by unshown: its look is the dialog's too.
class DlgSetPositionTest : public forms_test::WindowRig {
 protected:
  // The caller owns the dialog, so it outlives Exec and its OK flag and text can still be read
  // once it is hidden.
  static std::unique_ptr<dlgSetPosition> NewDialog() { return std::make_unique<dlgSetPosition>(); }

  // Shows the dialog modally; returns once it has been hidden or closed.
  void Exec(dlgSetPosition& dialog) {
    // exec() runs its own event loop and blocks the test, so the steps that act on the dialog have
    // to be queued with driver_.Then before this call.
    dialog.exec();
    EXPECT_EQ(driver_.LeftOpen(), 0) << "a step left the dialog open";
    // The expectations inside a step count only if the step runs; a step still waiting here fails
    // the test instead of letting it pass in silence.
    EXPECT_EQ(driver_.Pending(), 0U) << "the dialog did not open";
  }

  ModalDialogDriver driver_;
};

// The definition.

using DlgSetPositionDefinition = DlgSetPositionTest;

TEST_F(DlgSetPositionDefinition, IsAFixedOwnedDialogWindowWithCaptionAndClientSize) {
  const auto dialog = NewDialog();
  EXPECT_TRUE(dialog->isWindow());
  EXPECT_EQ(dialog->parentWidget(), nullptr) << "no main window holds it";
  EXPECT_EQ(dialog->windowTitle(), "Position setting");
  EXPECT_EQ(dialog->size(), QSize(194, 81));
  // Minimum and maximum both equal to the size are what keep the dialog from being resized.
  EXPECT_EQ(dialog->minimumSize(), QSize(194, 81));
  EXPECT_EQ(dialog->maximumSize(), QSize(194, 81));
  EXPECT_FALSE(dialog->isSizeGripEnabled());
  const Qt::WindowFlags flags = dialog->windowFlags();
  EXPECT_EQ(dialog->windowType(), Qt::Dialog);
  // Has to exist before show(), since the transient parent is compared with it straight
  // afterwards.
  const forms::WindowOwner owner;  // as the window definition test makes it
  ASSERT_NE(forms::WindowOwner::Current(), nullptr);
  dialog->show();
  // A widget has no window handle until its native window is created, which show() does; the
  // transient parent cannot be read earlier.
  ASSERT_NE(dialog->windowHandle(), nullptr);
  EXPECT_EQ(dialog->windowHandle()->transientParent(), forms::WindowOwner::Current())
      << "owned by the program's hidden window: no entry in the task bar";
  // Qt::CustomizeWindowHint switches off the default title bar hints, so title and close button
  // must be asked for by name, and minimize, maximize and help must not creep in.
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
  EXPECT_FALSE(dialog->testAttribute(Qt::WA_QuitOnClose)) << "closing it never ends the program";
  EXPECT_EQ(dialog->font().pointSize(), window_.font().pointSize());
}

// One row for a control; the geometry is relative to the control's parent, which the test requires
// to be the dialog itself.
struct ExpectedControl {
  const char* name;
  const char* className;
  const char* caption;
  QRect geometry;  // pixels
};

TEST_F(DlgSetPositionDefinition, ControlsHaveTheirKindCaptionPlaceAndLook) {
  const auto dialog = NewDialog();
  const ExpectedControl expected[] = {
      {"txtNewPosition", "QLineEdit", "0", {56, 16, 89, 25}},
      {"OKButton", "QPushButton", "OK", {8, 48, 81, 25}},
      {"CancelButton", "QPushButton", "Cancel", {104, 48, 81, 25}},
  };
  for (const ExpectedControl& control : expected) {
    SCOPED_TRACE(control.name);
    // The search by object name goes through all levels of children, so the parent check below is
    // what proves that the control lies directly on the dialog.
    auto* widget = dialog->findChild<QWidget*>(QString::fromLatin1(control.name));
    ASSERT_NE(widget, nullptr);
    EXPECT_STREQ(widget->metaObject()->className(), control.className);
    EXPECT_EQ(widget->parentWidget(), dialog.get());
    EXPECT_EQ(widget->geometry(), control.geometry);
    EXPECT_TRUE(widget->isEnabled());
    // The caption column is compared for the buttons only; the text of the box is checked after
    // the loop.
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
      EXPECT_EQ(button->text(), control.caption);
    }
  }
  QLineEdit* box = NewPositionBox(*dialog);
  EXPECT_EQ(box->text(), "0");
  EXPECT_EQ(box->alignment(), Qt::AlignRight | Qt::AlignVCenter);
  EXPECT_FALSE(box->isReadOnly());
  // This search is recursive too, so a count of three also rules out widgets nested inside the box
  // or the buttons.
  EXPECT_EQ(dialog->findChildren<QWidget*>().size(), 3) << "nothing else on it";
  // Nothing has been shown or clicked yet, so the flag must be false from construction on.
  EXPECT_FALSE(dialog->OK) << "the load event";
}

TEST_F(DlgSetPositionDefinition, NeitherButtonIsTheDefaultOrBecomesItWhenShown) {
  const auto dialog = NewDialog();
  // A push button in a QDialog is auto-default unless told otherwise, and would then become the
  // default on showing or on getting the focus; both properties have to be off for Enter to press
  // nothing.
  for (QPushButton* button : {OKButtonOf(*dialog), CancelButtonOf(*dialog)}) {
    EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
    EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
  }
  driver_.Then([](dlgSetPosition& shown) {
    for (QPushButton* button : {OKButtonOf(shown), CancelButtonOf(shown)}) {
      EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
    }
    // Tab moves on from the window's current focus widget, not from the widget the key is sent to;
    // the dialog opens with the focus on OK, so this puts it on Cancel.
    QTest::keyClick(CancelButtonOf(shown), Qt::Key_Tab);
    EXPECT_FALSE(CancelButtonOf(shown)->isDefault()) << "not even with the focus";
    CancelButtonOf(shown)->click();
  });
  Exec(*dialog);
}

TEST_F(DlgSetPositionDefinition, OpensModallyWithTheFocusOnOKAndTabsInItsOrder) {
  const auto dialog = NewDialog();
  std::vector<QString> walked;
  driver_.Then([&walked](dlgSetPosition& shown) {
    EXPECT_TRUE(shown.isModal());
    EXPECT_EQ(shown.windowModality(), Qt::ApplicationModal) << "the main window takes no input";
    // The name is read before Tab is pressed, so the first entry is the opening focus and the
    // fourth shows the order wrapping round to OK. The fourth Tab then leads to Cancel, and the
    // one after the loop to the box.
    for (int i = 0; i < 4; ++i) {
      QWidget* focus = QApplication::focusWidget();
      // A failed ASSERT leaves only this lambda, not the test; the step then ends without clicking
      // Cancel, and Exec checks for a dialog left open.
      ASSERT_NE(focus, nullptr);
      walked.push_back(focus->objectName());
      QTest::keyClick(focus, Qt::Key_Tab);
    }
    // Tabbing into the box selects its text, as the platform does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), NewPositionBox(shown));
    EXPECT_EQ(NewPositionBox(shown)->selectedText(), "0");
    CancelButtonOf(shown)->click();
  });
  Exec(*dialog);
  EXPECT_EQ(walked,
            (std::vector<QString>{"OKButton", "CancelButton", "txtNewPosition", "OKButton"}));
}

// OK with an acceptable entry.

struct EntryCase {
  const char* name;
  const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EntryCase. The quotes make entries of blanks visible in a failure.
void PrintTo(const EntryCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

// The limits are inclusive: 99999999 passes, while 100000000, one more, is among the refused
// entries. A fraction written with an exponent passes, as 15e-1 for 1.5, whereas 10.0 is refused
// for its full stop although its value is whole.
const EntryCase kAccepted[] = {
    {"StartText", "0"},       {"Highest", "99999999"}, {"Lowest", "-99999999"},
    {"LeadingZeros", "007"},  {"Exponent", "15e-1"},   {"NegativeExponent", "-25e-1"},
    {"BlanksAround", " 12 "}, {"PlusSign", "+3"},      {"UpperExponent", "1E3"},
};

class DlgSetPositionAccepts : public DlgSetPositionTest,
                              public testing::WithParamInterface<EntryCase> {};

TEST_P(DlgSetPositionAccepts, SetsOKAndHidesTheDialogWithItsTextStillThere) {
  const QString text = QString::fromLatin1(GetParam().text);
  const auto dialog = NewDialog();
  driver_.Then([&text](dlgSetPosition& shown) {
    TypeInto(NewPositionBox(shown), text);
    QTest::mouseClick(OKButtonOf(shown), Qt::LeftButton);
  });
  Exec(*dialog);
  EXPECT_TRUE(dialog->OK);
  EXPECT_FALSE(dialog->isVisible());
  // The text comes back as typed, not normalised: "007" does not turn into "7", and " 12 " keeps
  // its blanks.
  EXPECT_EQ(dialog->NewPositionText(), text);
  EXPECT_TRUE(answerer_.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Entries, DlgSetPositionAccepts, testing::ValuesIn(kAccepted),
                         test_support::CaseName());

// OK with an entry the check refuses.

const EntryCase kRefusedEntries[] = {
    {"AboveHighest", "100000000"},
    {"BelowLowest", "-100000000"},
    {"FullStop", "10.0"},
    {"Empty", ""},
    {"Blanks", "   "},
    {"Letters", "abc"},
    {"TrailingLetters", "12abc"},
    {"TwoSigns", "--5"},
    {"Comma", "1,5"},
};

class DlgSetPositionRefuses : public DlgSetPositionTest,
                              public testing::WithParamInterface<EntryCase> {};

TEST_P(DlgSetPositionRefuses, ShowsTheMessageOncePerOKAndKeepsTheEntrySelectedForCorrection) {
  const QString text = QString::fromLatin1(GetParam().text);
  const auto dialog = NewDialog();
  driver_.Then([this, &text](dlgSetPosition& shown) {
    QLineEdit* box = NewPositionBox(shown);
    TypeInto(box, text);
    // The second round clicks OK on the unchanged entry, so a refusal must leave the dialog able
    // to check and refuse again.
    for (int attempt = 1; attempt <= 2; ++attempt) {
      SCOPED_TRACE(attempt);
      QTest::mouseClick(OKButtonOf(shown), Qt::LeftButton);
      // The box has been answered inside the click.
      EXPECT_EQ(answerer_.Boxes().size(), static_cast<std::size_t>(attempt));
      EXPECT_TRUE(shown.isVisible()) << "the dialog stays open";
      EXPECT_FALSE(shown.OK);
      // The focus may return only once events queued by the closing message box are handled, so it
      // is waited for before the selection is checked.
      EXPECT_TRUE(QTest::qWaitFor([box] { return QApplication::focusWidget() == box; }))
          << "the focus is back in the box";
      EXPECT_EQ(box->text(), text);
      EXPECT_EQ(box->selectedText(), text) << "the whole text is selected";
    }
    // The next keystroke replaces the refused text.
    QTest::keyClicks(box, QStringLiteral("42"));
    // With the selection lost and the cursor at the end, "abc" would have become "abc42" here.
    EXPECT_EQ(box->text(), "42");
    QTest::mouseClick(OKButtonOf(shown), Qt::LeftButton);
  });
  Exec(*dialog);
  // Three clicks on OK but two messages: one for each refused attempt, none for "42".
  EXPECT_EQ(answerer_.Boxes(), std::vector<SeenBox>(2, ProgramBox(kRefused)));
  EXPECT_TRUE(dialog->OK);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->NewPositionText(), "42");
}

INSTANTIATE_TEST_SUITE_P(Entries, DlgSetPositionRefuses, testing::ValuesIn(kRefusedEntries),
                         test_support::CaseName());

// Cancel, the close box, Enter and Escape.

using DlgSetPositionLeaves = DlgSetPositionTest;

TEST_F(DlgSetPositionLeaves, CancelHidesTheDialogWithOKFalse) {
  const auto dialog = NewDialog();
  driver_.Then([](dlgSetPosition& shown) {
    TypeInto(NewPositionBox(shown), QStringLiteral("123"));
    QTest::mouseClick(CancelButtonOf(shown), Qt::LeftButton);
  });
  Exec(*dialog);
  EXPECT_FALSE(dialog->OK);
  EXPECT_FALSE(dialog->isVisible());
  // Cancel does not restore the old text, so a caller has to go by OK and not by the text to know
  // whether a position was entered.
  EXPECT_EQ(dialog->NewPositionText(), "123");
  EXPECT_TRUE(answerer_.Boxes().empty());
}

TEST_F(DlgSetPositionLeaves, CloseBoxClosesTheDialogWithOKFalse) {
  const auto dialog = NewDialog();
  driver_.Then([](dlgSetPosition& shown) {
    TypeInto(NewPositionBox(shown), QStringLiteral("123"));
    // Neither button is pressed on this way out, so OK has to be false without a click on Cancel.
    shown.windowHandle()->close();  // as the close box of the title bar asks it
  });
  Exec(*dialog);
  EXPECT_FALSE(dialog->OK);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(answerer_.Boxes().empty());
}

TEST_F(DlgSetPositionLeaves, CloseBoxAfterARefusedEntryLeavesOKFalse) {
  const auto dialog = NewDialog();
  driver_.Then([](dlgSetPosition& shown) {
    TypeInto(NewPositionBox(shown), QStringLiteral("10.0"));
    QTest::mouseClick(OKButtonOf(shown), Qt::LeftButton);
    shown.windowHandle()->close();
  });
  Exec(*dialog);
  EXPECT_FALSE(dialog->OK);
  EXPECT_FALSE(dialog->isVisible());
  // One message, from the click on OK: closing must not check the entry again, or "10.0" would
  // bring up a second.
  EXPECT_EQ(answerer_.Boxes(), std::vector<SeenBox>{ProgramBox(kRefused)});
}

struct KeyCase {
  const char* name;
  const char* focus;  // the control that has the focus when the key is typed
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

// Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so the box is tried
// with both.
const KeyCase kKeys[] = {
    {"EnterInTheBox", "txtNewPosition", Qt::Key_Return, Qt::NoModifier},
    {"KeypadEnterInTheBox", "txtNewPosition", Qt::Key_Enter, Qt::KeypadModifier},
    {"EscapeInTheBox", "txtNewPosition", Qt::Key_Escape, Qt::NoModifier},
    {"EnterOnOK", "OKButton", Qt::Key_Return, Qt::NoModifier},
    {"EscapeOnOK", "OKButton", Qt::Key_Escape, Qt::NoModifier},
    {"EnterOnCancel", "CancelButton", Qt::Key_Return, Qt::NoModifier},
    {"EscapeOnCancel", "CancelButton", Qt::Key_Escape, Qt::NoModifier},
};

class DlgSetPositionKeys : public DlgSetPositionTest,
                           public testing::WithParamInterface<KeyCase> {};

// By itself a QDialog rejects on Escape and clicks its default button on Enter. Having no default
// button takes care of Enter in the dialog; Escape needs handling of its own to leave it open.
TEST_P(DlgSetPositionKeys, PressNeitherButtonAndLeaveTheDialogOpen) {
  const KeyCase& c = GetParam();
  const auto dialog = NewDialog();
  driver_.Then([this, &c](dlgSetPosition& shown) {
    TypeInto(NewPositionBox(shown), QStringLiteral("123"));
    auto* focus = shown.findChild<QWidget*>(QString::fromLatin1(c.focus));
    ASSERT_NE(focus, nullptr);
    // Typing into the box comes first, so the focus has to be moved to the control under test
    // afterwards.
    focus->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), focus);
    // A key event that the control ignores goes on to its parent, so this exercises the dialog's
    // key handling as well as the control's.
    QTest::keyClick(focus, c.key, c.modifiers);
    // Time for anything the key might have queued.
    QTest::qWait(50);
    EXPECT_TRUE(shown.isVisible());
    // The dialog being the active modal widget also shows that the key brought up no message box
    // in front of it.
    EXPECT_EQ(QApplication::activeModalWidget(), &shown);
    EXPECT_FALSE(shown.OK);
    EXPECT_EQ(NewPositionBox(shown)->text(), "123");
    CancelButtonOf(shown)->click();
  });
  Exec(*dialog);
  // Cancel has been clicked by now; it is the check inside the step that shows the key itself left
  // OK false.
  EXPECT_FALSE(dialog->OK);
  EXPECT_TRUE(answerer_.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, DlgSetPositionKeys, testing::ValuesIn(kKeys),
                         test_support::CaseName());

}  // namespace
