// The names a simulated device may take, one rule for k450sim and k450sim.exe.
#include "device_name.h"

#include <gtest/gtest.h>

#include <string>

#include "case_name.h"

namespace {

using test_support::PrintTo;

// Holds sim::IsDeviceName to a table of names, each with the verdict it must give, one test to a
// row.
struct NameCase {
  const char* name;
  std::string device;
  bool good;
};

class DeviceName : public testing::TestWithParam<NameCase> {};

TEST_P(DeviceName, IsGoodExactlyWhenItCanNameAFolderAndAPipe) {
  EXPECT_EQ(sim::IsDeviceName(GetParam().device), GetParam().good);
}

// 64 characters pass and 65 fail. The empty name, the path names . and .., both separators,
// blanks, the control characters tab and 0x7f, and bytes above 0x7f (here a two-byte UTF-8 letter)
// fail as well.
INSTANTIATE_TEST_SUITE_P(
    Names, DeviceName,
    testing::Values(NameCase{"Default", "K450_0001", true},
                    NameCase{"Punctuation", "a-b.c+d~!", true},
                    NameCase{"SixtyFour", std::string(64, 'k'), true},
                    NameCase{"SixtyFive", std::string(65, 'k'), false},
                    NameCase{"Empty", "", false}, NameCase{"Dot", ".", false},
                    NameCase{"DotDot", "..", false}, NameCase{"Slash", "a/b", false},
                    NameCase{"Backslash", "a\\b", false}, NameCase{"Blank", "a b", false},
                    NameCase{"Tab", "a\tb", false}, NameCase{"Delete", "a\x7f", false},
                    NameCase{"NotAscii", "K\xc3\xa9", false}),
    test_support::CaseName());

}  // namespace
