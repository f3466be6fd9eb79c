// With no library to be found: CloseDriver at start binds nothing, and the first call
// that needs the library, USBDrv_Init from InitDriver, reports it and ends the program.
#include <gtest/gtest.h>

#include <iostream>
#include <regex>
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

// The binding that does not end the program: it names the library and the function it was
// binding, and the program goes on; a later attempt fails the same way, not from a cache of
// half-bound state.
TEST(MissingLibraryTest, BindAllReportsAndGoesOn) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string detail;
    EXPECT_FALSE(def_usb::BindAll(detail));
    EXPECT_TRUE(
        std::regex_match(detail, std::regex("Cannot load the library libstglink\\.so to bind "
                                            "USBDrv_Init: libstglink\\.so: cannot open "
                                            "shared object file.*")))
        << detail;
  }
}

}  // namespace
