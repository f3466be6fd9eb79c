// The main window as it is defined: its frame, every control with its kind, caption,
// place, size, frame, alignment, read-only state and back colour, the groups of the
// control arrays, the origin list, the timer and the tab order.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <vector>

#include "drawing_palette.h"
#include "qt_printers.h"
#include "window_owner.h"
#include "window_rig.h"

namespace {

// The background the look test expects of a control, as a role of the application's palette:
// kButtonFace is the Button colour and kWindow the Base colour. kNone does not mean a control
// without a background; it means the colour is not checked.
enum class Back { kNone, kButtonFace, kWindow };

// One row of the table of expected controls. The rows are filled by position, so a field that is
// added or moved has to be changed in each row too. The name is the key: the control is found by
// it, and it is matched by its characters against kTabOrder to tell whether the control takes the
// focus.
struct ExpectedControl {
  const char* name;
  const char* className;
  const char* frame;  // nullptr: the window
  // What CaptionOf returns for the control: for a line edit this is its initial text, and for the
  // combo box it is empty, since CaptionOf has no case for that kind.
  const char* caption;
  // Relative to the parent, as QWidget::geometry gives it. Label4 at (8, 24) inside Frame2 at (8,
  // 40) therefore stands at (16, 64) in the window.
  QRect geometry;  // pixels
  // Compared for line edits only, like readOnly; the kNoAlign in the rows of labels and buttons is
  // a filler and says nothing about them.
  Qt::Alignment alignment;
  bool readOnly;
  Back back;
};

// The alignment is compared as a whole value, so the vertical flag has to be named along with the
// horizontal one.
constexpr auto kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr auto kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kNoAlign{};

// clang-format off
const ExpectedControl kControls[] = {
  {"optAxis(0)",      "QPushButton",  nullptr,  "X",                      {16, 8, 33, 25},     kNoAlign, false, Back::kNone},
  {"optAxis(1)",      "QPushButton",  nullptr,  "Y",                      {48, 8, 33, 25},     kNoAlign, false, Back::kNone},
  {"optAxis(2)",      "QPushButton",  nullptr,  "Z",                      {80, 8, 33, 25},     kNoAlign, false, Back::kNone},
  {"optAxis(3)",      "QPushButton",  nullptr,  "U",                      {112, 8, 33, 25},    kNoAlign, false, Back::kNone},
  {"optAxis(4)",      "QPushButton",  nullptr,  "V",                      {144, 8, 33, 25},    kNoAlign, false, Back::kNone},
  {"optAxis(5)",      "QPushButton",  nullptr,  "W",                      {176, 8, 33, 25},    kNoAlign, false, Back::kNone},
  {"btnClose",        "QPushButton",  nullptr,  "Close",                  {352, 8, 89, 25},    kNoAlign, false, Back::kNone},
  {"Frame2",          "QGroupBox",    nullptr,  "Driving speed setting",  {8, 40, 193, 105},   kNoAlign, false, Back::kNone},
  {"Label4",          "QLabel",       "Frame2", "Initial speed(L)",       {8, 24, 89, 17},     kNoAlign, false, Back::kNone},
  {"txtLSpeed",       "QLineEdit",    "Frame2", "100",                    {104, 24, 57, 18},   kRight,   false, Back::kNone},
  {"Label8",          "QLabel",       "Frame2", "pps",                    {168, 32, 17, 17},   kNoAlign, false, Back::kNone},
  {"Label5",          "QLabel",       "Frame2", "Acceleration(R)",        {8, 48, 81, 17},     kNoAlign, false, Back::kNone},
  {"txtRate",         "QLineEdit",    "Frame2", "10",                     {104, 48, 57, 18},   kRight,   false, Back::kNone},
  {"Label6",          "QLabel",       "Frame2", "Driving speed(F)",       {8, 72, 89, 17},     kNoAlign, false, Back::kNone},
  {"txtSpeed",        "QLineEdit",    "Frame2", "1000",                   {104, 72, 57, 18},   kRight,   false, Back::kNone},
  {"Label9",          "QLabel",       "Frame2", "pps",                    {168, 80, 17, 17},   kNoAlign, false, Back::kNone},
  {"Frame3",          "QGroupBox",    nullptr,  "Driving method setting", {8, 152, 193, 97},   kNoAlign, false, Back::kNone},
  {"optMoveStyle(0)", "QRadioButton", "Frame3", "Continuous movement",    {8, 16, 169, 17},    kNoAlign, false, Back::kNone},
  {"optMoveStyle(1)", "QRadioButton", "Frame3", "Step movement",          {8, 40, 81, 25},     kNoAlign, false, Back::kNone},
  {"txtStep",         "QLineEdit",    "Frame3", "100",                    {88, 40, 65, 18},    kRight,   false, Back::kWindow},
  {"Label10",         "QLabel",       "Frame3", "pulse",                  {157, 48, 33, 17},   kNoAlign, false, Back::kNone},
  {"optMoveStyle(2)", "QRadioButton", "Frame3", "Origin reversion",       {8, 64, 81, 25},     kNoAlign, false, Back::kNone},
  {"cmbOrg",          "QComboBox",    "Frame3", "",                       {88, 64, 97, 20},    kNoAlign, false, Back::kWindow},
  {"Label11",         "QLabel",       nullptr,  "Position",               {208, 128, 41, 17},  kNoAlign, false, Back::kNone},
  {"txtPosition",     "QLineEdit",    nullptr,  "",                       {256, 128, 89, 18},  kRight,   true,  Back::kButtonFace},
  {"btnSetPosition",  "QPushButton",  nullptr,  "Position setting",       {352, 120, 89, 25},  kNoAlign, false, Back::kNone},
  {"Label12",         "QLabel",       nullptr,  "status",                 {208, 168, 41, 17},  kNoAlign, false, Back::kNone},
  {"txtStatus",       "QLineEdit",    nullptr,  "",                       {256, 167, 185, 18}, kCentre,  true,  Back::kButtonFace},
  {"btnMove(1)",      "QPushButton",  nullptr,  "<<<",                    {208, 192, 81, 57},  kNoAlign, false, Back::kNone},
  {"btnStop",         "QPushButton",  nullptr,  "STOP",                   {288, 192, 73, 57},  kNoAlign, false, Back::kNone},
  {"btnMove(0)",      "QPushButton",  nullptr,  ">>>",                    {360, 192, 81, 57},  kNoAlign, false, Back::kNone},
};
// clang-format on

// The controls that take the focus, in tab order.
const char* const kTabOrder[] = {
    "btnMove(1)",      "btnStop",         "btnMove(0)",      "btnSetPosition", "btnClose",
    "optMoveStyle(0)", "optMoveStyle(1)", "optMoveStyle(2)", "txtStep",        "txtLSpeed",
    "txtRate",         "txtSpeed",        "cmbOrg",          "txtPosition",    "txtStatus",
    "optAxis(0)",      "optAxis(1)",      "optAxis(2)",      "optAxis(3)",     "optAxis(4)",
    "optAxis(5)"};

// The visible text of a control, whatever its kind calls it. Push buttons and option buttons share
// the first case through QAbstractButton. A kind without a case gives a null QString, which
// compares equal to the "" in the table, so a new kind of control with a caption needs a case
// here.
QString CaptionOf(QWidget* control) {
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  if (auto* frame = qobject_cast<QGroupBox*>(control)) return frame->title();
  if (auto* box = qobject_cast<QLineEdit*>(control)) return box->text();
  return {};
}

// The window as it is built, never started.
using WindowDefinition = forms_test::WindowRig;

// The size is fixed because minimum, maximum and current size are the same; any one of them alone
// would still let the window be resized or start at another size.
TEST_F(WindowDefinition, IsAFixedOwnedDialogWindowWithCaptionAndClientSize) {
  EXPECT_TRUE(window_.isWindow());
  EXPECT_EQ(window_.windowTitle(), "K450Controller sample program");
  EXPECT_EQ(window_.size(), QSize(450, 256));
  EXPECT_EQ(window_.minimumSize(), QSize(450, 256));
  EXPECT_EQ(window_.maximumSize(), QSize(450, 256));
  // A copy taken before the window is shown, so the hints checked at the end are those the window
  // was built with.
  const Qt::WindowFlags flags = window_.windowFlags();
  // Owned by the program's hidden window once shown: no task-bar entry, and it opens
  // active.
  EXPECT_EQ(window_.windowType(), Qt::Dialog);
  // Only here: on the offscreen platform a hidden owner may take the activation when a
  // window of its goes, which the other window tests would see.
  const forms::WindowOwner owner;
  // The owner above has to exist by now, since the link to it is expected as soon as the window is
  // shown. The macro ends this test when an assertion inside Show fails; without it such a failure
  // would only leave Show and the lines below would run on.
  ASSERT_NO_FATAL_FAILURE(Show());
  // Without this check the next comparison could pass with null on both sides, and the one after
  // it would go through a null pointer.
  ASSERT_NE(forms::WindowOwner::Current(), nullptr);
  EXPECT_EQ(window_.windowHandle()->transientParent(), forms::WindowOwner::Current());
  EXPECT_FALSE(forms::WindowOwner::Current()->isVisible());
  // With this hint Qt drops its default title bar set, so the title and the close button have to
  // be asked for by name, and the two size buttons stay away.
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

// Goes through the table row by row. A missing control ends the whole test, as nothing can be
// asked of it; a wrong property is only noted, so one run lists the differences of all the rows it
// reaches.
TEST_F(WindowDefinition, EveryControlHasItsKindCaptionPlaceAndLook) {
  const QPalette application = QApplication::palette();
  for (const ExpectedControl& expected : kControls) {
    SCOPED_TRACE(expected.name);
    QWidget* control = Find(expected.name);
    ASSERT_NE(control, nullptr);
    // Compares the name of the class itself, where a qobject_cast would also accept a class
    // derived from it.
    EXPECT_STREQ(control->metaObject()->className(), expected.className);
    const QWidget* holder = control->parentWidget();
    if (expected.frame == nullptr) {
      EXPECT_EQ(holder, &window_);
    } else {
      ASSERT_NE(holder, nullptr);
      EXPECT_EQ(holder->objectName(), expected.frame);
    }
    EXPECT_EQ(CaptionOf(control), expected.caption);
    EXPECT_EQ(control->geometry(), expected.geometry);
    // A control also counts as disabled when its frame is, so this covers the group boxes' effect
    // on their contents.
    EXPECT_TRUE(control->isEnabled());
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
      EXPECT_EQ(box->alignment(), expected.alignment);
      EXPECT_EQ(box->isReadOnly(), expected.readOnly);
    }
    if (expected.back != Back::kNone) {
      // The expected colour comes from the application's palette at run time, not from a fixed
      // value, so the test holds under any colour scheme in which the two roles differ; the check
      // after the loop makes sure that they do.
      const QColor back = expected.back == Back::kButtonFace ? application.color(QPalette::Button)
                                                             : application.color(QPalette::Base);
      const QPalette drawn = forms_test::DrawingPaletteOf(control);
      // The same colour is wanted in all three groups: the background must not change when the
      // window loses the activation or the control is disabled.
      for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        EXPECT_EQ(drawn.color(group, QPalette::Base), back) << group;
      }
      // For the combo box the Button role has to carry the background as well, not just Base. In
      // the table that is cmbOrg, whose Button role must therefore hold the window colour.
      if (qobject_cast<QComboBox*>(control) != nullptr) {
        EXPECT_EQ(drawn.color(QPalette::Button), back);
      }
    }
    // Derived from kTabOrder instead of a column of its own, so the check works both ways: a
    // listed control must accept the Tab key, and one that is not listed, such as a label or a
    // frame, must not.
    const bool takesFocus =
        std::find_if(std::begin(kTabOrder), std::end(kTabOrder), [&](const char* name) {
          return qstrcmp(name, expected.name) == 0;
        }) != std::end(kTabOrder);
    EXPECT_EQ((control->focusPolicy() & Qt::TabFocus) != 0, takesFocus);
  }
  // The button face really differs from the window background here, so the look is
  // tested, not only the roles.
  EXPECT_NE(application.color(QPalette::Button), application.color(QPalette::Base));
}

// The buttons behave like option buttons though they are push buttons: checkable, in one exclusive
// group, with the first one down at the start.
TEST_F(WindowDefinition, AxisButtonsAreOneExclusiveGroupOfPushButtonsThatStayDown) {
  QButtonGroup* group = nullptr;
  for (int i = 0; i < 6; ++i) {
    QPushButton* button = AxisButton(i);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isCheckable());
    EXPECT_EQ(button->isChecked(), i == 0);
    ASSERT_NE(button->group(), nullptr);
    // The first button's group becomes the measure for the other five.
    if (group == nullptr) group = button->group();
    EXPECT_EQ(button->group(), group);
    // The id in the group equals the index in the control's name, so optAxis(3) has id 3.
    EXPECT_EQ(group->id(button), i);
  }
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->exclusive());
  // Six members are known to be in the group from the loop; the count rules out a further one.
  EXPECT_EQ(group->buttons().size(), 6);

  ASSERT_NO_FATAL_FAILURE(Show());
  QTest::mouseClick(Find<QPushButton>("optAxis(3)"), Qt::LeftButton);
  EXPECT_TRUE(Find<QPushButton>("optAxis(3)")->isChecked());
  EXPECT_FALSE(Find<QPushButton>("optAxis(0)")->isChecked());
  // A second click on a checkable button would normally release it. In an exclusive group it must
  // not, or no axis would be selected.
  QTest::mouseClick(Find<QPushButton>("optAxis(3)"), Qt::LeftButton);
  EXPECT_TRUE(Find<QPushButton>("optAxis(3)")->isChecked()) << "a selected one stays down";
  // The move styles are a group of their own.
  EXPECT_TRUE(Find<QRadioButton>("optMoveStyle(0)")->isChecked());
}

TEST_F(WindowDefinition, MoveStylesAreOneExclusiveGroupInTheirFrame) {
  QButtonGroup* group = Find<QRadioButton>("optMoveStyle(0)")->group();
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->exclusive());
  EXPECT_EQ(group->buttons().size(), 3);
  // If the two arrays shared one exclusive group, choosing a move style would release the selected
  // axis button. The last check of this test shows the same by a click.
  EXPECT_NE(group, Find<QPushButton>("optAxis(0)")->group());
  for (int i = 0; i < 3; ++i) {
    auto* option = Find<QRadioButton>(QStringLiteral("optMoveStyle(%1)").arg(i));
    EXPECT_EQ(option->group(), group);
    EXPECT_EQ(group->id(option), i);
    EXPECT_EQ(option->isChecked(), i == 0);
  }
  ASSERT_NO_FATAL_FAILURE(Show());
  QTest::mouseClick(Find<QRadioButton>("optMoveStyle(2)"), Qt::LeftButton);
  EXPECT_TRUE(Find<QRadioButton>("optMoveStyle(2)")->isChecked());
  EXPECT_FALSE(Find<QRadioButton>("optMoveStyle(0)")->isChecked());
  EXPECT_TRUE(Find<QPushButton>("optAxis(0)")->isChecked()) << "the axis group is not touched";
}

// The number of a method is stored as item data and is one more than its index: "ORG 12" is at
// index 11 with data 12.
TEST_F(WindowDefinition, OriginListHoldsTwelveMethodsWithTheirNumbersAndNoneChosen) {
  auto* list = Find<QComboBox>("cmbOrg");
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->isEditable());
  ASSERT_EQ(list->count(), 12);
  for (int k = 1; k <= 12; ++k) {
    EXPECT_EQ(list->itemText(k - 1), QStringLiteral("ORG %1").arg(k));
    EXPECT_EQ(list->itemData(k - 1), QVariant(k));
  }
  // Qt makes the first item current when it is added to an empty list, so an index of -1 has to be
  // set after the items are in. The start-up is what chooses the first entry.
  EXPECT_EQ(list->currentIndex(), -1);
}

// An interval of 0 would make a started timer fire on each pass of the event loop, so whoever
// starts it has to give an interval.
TEST_F(WindowDefinition, TimerIsOffWithoutInterval) {
  auto* timer = Find<QTimer>("Timer1");
  ASSERT_NE(timer, nullptr);
  EXPECT_FALSE(timer->isActive());
  EXPECT_EQ(timer->interval(), 0);
}

// Reads the chain itself without pressing a key, so the window need not be shown and the
// unselected members of the option groups appear too: all 21 names of kTabOrder are expected.
TEST_F(WindowDefinition, FocusChainRunsInTabOrderFromTheLeftMoveButton) {
  QWidget* start = Find("btnMove(1)");
  ASSERT_NE(start, nullptr);
  std::vector<QString> chain{start->objectName()};
  QWidget* walk = start->nextInFocusChain();
  // The chain is a ring that also holds the window, labels and frames, which are passed over. The
  // walk ends on returning to its start; the guard ends it after 500 steps if a broken chain never
  // gets back there.
  for (int guard = 0; walk != start && guard < 500; ++guard, walk = walk->nextInFocusChain()) {
    if ((walk->focusPolicy() & Qt::TabFocus) != 0 && walk != &window_) {
      chain.push_back(walk->objectName());
    }
  }
  std::vector<QString> expected;
  for (const char* name : kTabOrder) expected.push_back(QString::fromLatin1(name));
  EXPECT_EQ(chain, expected);
}

// Tab stops in the window's order; of an exclusive group of option buttons only the
// selected member is a stop, as the platform's own dialogs do (arrows move in the group).
std::vector<QString> TabWalk(QWidget* window, std::size_t stops) {
  // Some control must have the focus before the call, as it is used here unchecked. It counts as
  // the first stop, so Tab is pressed at most stops - 1 times.
  std::vector<QString> walked{QApplication::focusWidget()->objectName()};
  for (std::size_t i = 1; i < stops; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // When the focus is lost or goes to another window the walk ends early, and the shorter list
    // then fails the caller's comparison.
    if (QApplication::focusWidget() == nullptr || QApplication::focusWidget()->window() != window) {
      break;
    }
    walked.push_back(QApplication::focusWidget()->objectName());
  }
  return walked;
}

// The stops a full round of the Tab key should make: kTabOrder without the skipped names, then its
// first name once more. With seven names skipped that is 21 - 7 + 1 = 15 stops, reached by 14 key
// presses.
std::vector<QString> StopsOf(std::initializer_list<const char*> skipped) {
  std::vector<QString> stops;
  for (const char* name : kTabOrder) {
    if (std::find_if(skipped.begin(), skipped.end(), [name](const char* skip) {
          return qstrcmp(skip, name) == 0;
        }) == skipped.end()) {
      stops.push_back(QString::fromLatin1(name));
    }
  }
  stops.push_back(QString::fromLatin1(kTabOrder[0]));  // round to the start again
  return stops;
}

TEST_F(WindowDefinition, TabKeyWalksTheControlsInTabOrderStartingAtTheLeftMoveButton) {
  ASSERT_NO_FATAL_FAILURE(Show());
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "btnMove(1)");
  // Skipped are the members not selected at the start, which leaves optMoveStyle(0) and optAxis(0)
  // as the only stops of their groups.
  const std::vector<QString> first =
      StopsOf({"optMoveStyle(1)", "optMoveStyle(2)", "optAxis(1)", "optAxis(2)", "optAxis(3)",
               "optAxis(4)", "optAxis(5)"});
  EXPECT_EQ(TabWalk(&window_, first.size()), first);

  // With other members selected, their places in the order show.
  Find<QRadioButton>("optMoveStyle(2)")->setChecked(true);
  // Checking a member in code releases the one selected before, just as a click does, but leaves
  // the focus where it is.
  Find<QPushButton>("optAxis(4)")->setChecked(true);
  // Starts the second round at the same place even if the first one ended elsewhere, so a failure
  // there does not carry over.
  Find("btnMove(1)")->setFocus();
  const std::vector<QString> second =
      StopsOf({"optMoveStyle(0)", "optMoveStyle(1)", "optAxis(0)", "optAxis(1)", "optAxis(2)",
               "optAxis(3)", "optAxis(5)"});
  // Now optMoveStyle(2) is the stop between btnClose and txtStep, and optAxis(4) the one between
  // txtStatus and the return to btnMove(1).
  EXPECT_EQ(TabWalk(&window_, second.size()), second);
}

}  // namespace
