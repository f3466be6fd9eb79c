// A transport library without its functions: the start-up's first library call cannot be
// bound, the operator sees the report in the program's error box, and the program ends
// with the binding failure's status. Runs with such a library first in the search path.
#include <gtest/gtest.h>

#include "def_usb.h"
#include "k400control.h"
#include "message_box_answerer.h"
#include "sim_process.h"

namespace {

TEST(BindingFailure, IsReportedInTheProgramsErrorBoxAndEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  test_support::PrivateRoot root;
  EXPECT_EXIT(
      {
        forms_test::MessageBoxAnswerer answerer(true);
        K400Control window;
        window.Startup();
      },
      testing::ExitedWithCode(def_usb::kBindFailureExitStatus),
      // One box: the program's title, the error icon (3), OK only (0x400), a text that names
      // the function and the library.
      "box \\{title \"STGPANEL\", icon 3, text \"[^\"]*USBDrv_Init[^\"]*libstglink\\.so[^\"]*\", "
      "buttons 0x400\\}\n");
}

}  // namespace
