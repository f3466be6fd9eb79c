#include "window_rig.h"

#include <QTest>

namespace forms_test {

void WindowRig::StartAndShow() {
  ASSERT_TRUE(window_.Startup());
  ASSERT_NO_FATAL_FAILURE(Show());
}

void WindowRig::Show() {
  window_.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
}

}  // namespace forms_test
