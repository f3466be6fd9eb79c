// With no library to be found: CloseDriver at start binds nothing, and the first call
// that needs the library, USBDrv_Init from InitDriver, reports it and ends the program.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "def_usb.h"
#include "grb_usb.h"
#include "sim_process.h"

namespace {

TEST(MissingLibraryTest, FirstBindingReportsAndEnds) {
  test_support::PrivateRoot scratch;
  EXPECT_EXIT(
      {
        def_usb::SetBindFailureReport(
            [](const std::string& message) { std::cerr << "report: " << message << "\n"; });
        grb_usb::CloseDriver();
        std::cerr << "closed\n";
        grb_usb::InitDriver();
        std::cerr << "still running\n";
      },
      ::testing::ExitedWithCode(def_usb::kBindFailureExitStatus),
      "^closed\nreport: [^\n]*libstglink\\.so[^\n]*USBDrv_Init[^\n]*: "
      "libstglink\\.so: cannot open shared object file[^\n]*\n$");
}

}  // namespace
