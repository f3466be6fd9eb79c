// NumberCheck: whole numbers written without a decimal point, within inclusive bounds.
// A refused text leaves the box with the focus and its whole text selected; an accepted
// one leaves focus and selection as they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdint>
#include <limits>

#include "qt_printers.h"
#include "window_rig.h"

namespace {

// One row for the check: the text typed, the bounds passed to it, and whether it must be accepted.
struct NumberCase {
  const char* text;
  std::int32_t low;
  std::int32_t high;
  bool accepted;
};

// GoogleTest prints the parameter through this in a failure message; the quotes make blank and
// empty texts visible.
void PrintTo(const NumberCase& c, std::ostream* out) {
  *out << '"' << c.text << "\" in " << c.low << ".." << c.high;
}

// With these bounds only a value that does not fit 32 bits can be out of range. 4294967297 is 2^32
// + 1, so cut to 32 bits it would become 1 and be accepted.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Form and range are refused separately: 1e3 is 1000 and passes, 1e4 is 10000 and fails only for
// exceeding 9999, while 12.0 fails for its point although its value is in range.
const NumberCase kCases[] = {
    {"1", 1, 9999, true},
    {"9999", 1, 9999, true},
    {"12", 1, 9999, true},
    {" 12 ", 1, 9999, true},
    {"+12", 1, 9999, true},
    {"1e3", 1, 9999, true},
    {"1E3", 1, 9999, true},
    {"0", 1, 9999, false},
    {"10000", 1, 9999, false},
    {"1e4", 1, 9999, false},
    {"12.0", 1, 9999, false},
    {"12.", 1, 9999, false},
    {"", 1, 9999, false},
    {"   ", 1, 9999, false},
    {"12abc", 1, 9999, false},
    {"abc", 1, 9999, false},
    {"1 2", 1, 9999, false},
    {"--12", 1, 9999, false},
    {"0", 0, 99999999, true},
    {"99999999", 0, 99999999, true},
    {"100000000", 0, 99999999, false},
    {"-1", 0, 99999999, false},
    {"-99999999", -99999999, 99999999, true},
    {"-100000000", -99999999, 99999999, false},
    // Values beyond the 32-bit range are compared as they are, not wrapped.
    {"2147483647", kMin, kMax, true},
    {"2147483648", kMin, kMax, false},
    {"-2147483648", kMin, kMax, true},
    {"-2147483649", kMin, kMax, false},
    {"4294967297", kMin, kMax, false},
};

// The window shown without a start-up.
class NumberCheck : public forms_test::WindowRig, public testing::WithParamInterface<NumberCase> {
 protected:
  void SetUp() override {
    // A fatal failure inside Show returns only from Show, so it has to be passed on here; one in
    // SetUp keeps the test body from running.
    ASSERT_NO_FATAL_FAILURE(Show());
    box_ = Box("txtLSpeed");
    elsewhere_ = Find<QPushButton>("btnStop");
    ASSERT_NE(box_, nullptr);
    ASSERT_NE(elsewhere_, nullptr);
  }

  QLineEdit* box_ = nullptr;
  QPushButton* elsewhere_ = nullptr;
};

TEST_P(NumberCheck, AcceptsOrRefusesAndPutsTheFocusOnARefusedBox) {
  const NumberCase& c = GetParam();
  box_->setText(QString::fromLatin1(c.text));
  // Clearing the selection and focusing another control first means that any focus or selection
  // found on the box afterwards came from the check.
  box_->deselect();
  elsewhere_->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), elsewhere_);

  EXPECT_EQ(window_.NumberCheck(box_, c.low, c.high), c.accepted);

  EXPECT_EQ(box_->text(), QString::fromLatin1(c.text)) << "the text is never changed";
  if (c.accepted) {
    EXPECT_EQ(QApplication::focusWidget(), elsewhere_);
    EXPECT_FALSE(box_->hasSelectedText());
  } else {
    EXPECT_EQ(QApplication::focusWidget(), box_);
    // Qt reports -1 when nothing is selected, which is the only possible result for an empty text;
    // three blanks are selected from 0.
    EXPECT_EQ(box_->selectionStart(), box_->text().isEmpty() ? -1 : 0);
    EXPECT_EQ(box_->selectedText(), box_->text());
  }
}

// Without a name generator the tests are numbered by row, so inserting a row renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(Texts, NumberCheck, testing::ValuesIn(kCases));

using NumberCheckFocus = NumberCheck;

// Tests under the alias share the fixture but have no parameter, so they must not call GetParam.
TEST_F(NumberCheckFocus, AcceptedTextLeavesTheOperatorsSelectionInTheBox) {
  box_->setText(QStringLiteral("1234"));
  box_->setFocus();
  // Start 1 and length 2 select "23" out of "1234".
  box_->setSelection(1, 2);
  EXPECT_TRUE(window_.NumberCheck(box_, 1, 9999));
  EXPECT_EQ(QApplication::focusWidget(), box_);
  EXPECT_EQ(box_->selectionStart(), 1);
  EXPECT_EQ(box_->selectedText(), "23");
}

TEST_F(NumberCheckFocus, RefusedTextInADisabledBoxLeavesFocusAndSelectionAlone) {
  QLineEdit* step = Box("txtStep");
  ASSERT_NE(step, nullptr);
  step->setText(QStringLiteral("12abc"));
  step->deselect();
  // A disabled widget cannot take the focus, so it has to stay on the button.
  step->setEnabled(false);
  elsewhere_->setFocus();

  EXPECT_FALSE(window_.NumberCheck(step, 0, 99999999));
  EXPECT_EQ(QApplication::focusWidget(), elsewhere_);
  EXPECT_FALSE(step->hasSelectedText());
}

TEST_F(NumberCheckFocus, RefusedTextInABoxOfAnotherWindowIsSelectedThere) {
  QWidget other;
  auto* box = new QLineEdit(QStringLiteral("0.5"), &other);
  other.show();
  other.activateWindow();
  // QApplication::focusWidget looks at the active window, so the other window must be active
  // before the check runs.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

  EXPECT_FALSE(window_.NumberCheck(box, -99999999, 99999999));
  EXPECT_EQ(QApplication::focusWidget(), box);
  EXPECT_EQ(box->selectedText(), "0.5");
}

}  // namespace
