// Alt with a key is the system's: it types nothing into a field of either window and edits
// none, while the same key without Alt types as ever.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <memory>

#include "case_name.h"
#include "dlg_set_position.h"
#include "qt_printers.h"
#include "window_rig.h"

namespace {

using test_support::PrintTo;

struct AltKeyCase {
  const char* name;
  Qt::Key key;
};

const AltKeyCase kAltKeys[] = {
    {"Digit", Qt::Key_5},   {"LetterC", Qt::Key_C},           {"LetterP", Qt::Key_P},
    {"LetterS", Qt::Key_S}, {"LetterX", Qt::Key_X},           {"LetterY", Qt::Key_Y},
    {"LetterO", Qt::Key_O}, {"Backspace", Qt::Key_Backspace}, {"Minus", Qt::Key_Minus},
};

class AltKeys : public forms_test::WindowRig, public testing::WithParamInterface<AltKeyCase> {
 protected:
  // Alt with the case's key, then the key alone, typed into `box` with the cursor at its end.
  static void TypeInto(QLineEdit* box, const QString& start) {
    box->setFocus();
    box->setText(start);
    box->end(false);
    QTest::keyClick(box, GetParam().key, Qt::AltModifier);
    EXPECT_EQ(box->text(), start) << "Alt with the key";
    QTest::keyClick(box, Qt::Key_5);
    EXPECT_EQ(box->text(), start + QStringLiteral("5")) << "a key without Alt types";
  }
};

TEST_P(AltKeys, ChangeNoFieldOfTheMainWindow) {
  ASSERT_NO_FATAL_FAILURE(Show());
  TypeInto(Box("txtSpeed"), QStringLiteral("1000"));
}

TEST_P(AltKeys, ChangeNoFieldOfThePositionDialog) {
  const auto dialog = std::make_unique<dlgSetPosition>();
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  TypeInto(dialog->findChild<QLineEdit*>(QStringLiteral("txtNewPosition")), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Keys, AltKeys, testing::ValuesIn(kAltKeys), test_support::CaseName());

}  // namespace
