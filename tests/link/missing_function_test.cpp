// Against a library that lacks USBDrv_Version: the other functions bind and work, and
// only the call of the missing one is reported, after which the program ends.
#include <gtest/gtest.h>

#include <iostream>
#include <regex>
#include <string>

#include "def_usb.h"
#include "fake_library_test.h"

namespace {

using MissingFunctionTest = link_test::FakeLibraryTest;

TEST_F(MissingFunctionTest, ReportedOnlyWhenCalledThenEnds) {
  EXPECT_EXIT(
      {
        def_usb::SetBindFailureReport(
            [](const std::string& message) { std::cerr << "report: " << message << "\n"; });
        std::uint32_t count = 0;
        def_usb::USBDrv_Init();
        def_usb::USBDrv_Open();
        def_usb::USBDrv_Write("x", 1, count);
        std::cerr << "others bound\n";
        std::int32_t version = 0;
        def_usb::USBDrv_Version(version);
        std::cerr << "still running\n";
      },
      ::testing::ExitedWithCode(def_usb::kBindFailureExitStatus),
      "^others bound\nreport: [^\n]*USBDrv_Version[^\n]*libstglink\\.so[^\n]*undefined symbol[^\n]*"
      "\n$");
}

TEST_F(MissingFunctionTest, WithoutReportGoesToStandardError) {
  EXPECT_EXIT(
      {
        std::int32_t version = 0;
        def_usb::USBDrv_Version(version);
      },
      ::testing::ExitedWithCode(def_usb::kBindFailureExitStatus),
      "USBDrv_Version.*libstglink\\.so.*undefined symbol");
}

// BindAll names the missing function and returns; the functions it bound before it work.
TEST_F(MissingFunctionTest, BindAllNamesTheMissingFunctionAndGoesOn) {
  std::string detail;
  EXPECT_FALSE(def_usb::BindAll(detail));
  EXPECT_TRUE(std::regex_match(detail, std::regex("Cannot find the function USBDrv_Version in the "
                                                  "library libstglink\\.so: .*undefined symbol.*")))
      << detail;
  std::uint32_t count = 0;
  EXPECT_EQ(def_usb::USBDrv_Write("ab", 2, count), 1);
  EXPECT_EQ(count, 2u);
}

}  // namespace
