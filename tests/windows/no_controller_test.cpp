// STGLINK.DLL with no controller registered: what each function answers, before and after
// the calls that would open the pipes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "case_name.h"
#include "wine_tests.h"

namespace {

using wine_test::Stglink;
using wine_test::StglinkLibrary;

// Preset in every count and buffer: a refused transfer must leave it as it was.
constexpr STGLINK_DWORD kUntouched = 0xA5A5A5A5;
// Neither preset is zero, so a function that clears its outputs is caught as well as one that
// fills them.
constexpr unsigned char kUntouchedByte = 0x5A;

// LoadLibraryA looks for a bare file name in more than one folder, so the folder the module really
// came from is compared with the program's own.
TEST(NoController, TheLibraryIsTheOneBesideTheProgram) {
  EXPECT_EQ(wine_test::FolderOf(Stglink().module), wine_test::FolderOf(nullptr));
}

// Version needs neither Init nor an open pipe. The variable goes back to 0 before the second call,
// so the old 0x00010000 cannot pass for a fresh answer.
TEST(NoController, VersionIsOneDotZeroBeforeInitAndAfterClose) {
  STGLINK_LONG version = 0;
  EXPECT_EQ(Stglink().version(&version), 1);
  EXPECT_EQ(version, 0x00010000);
  EXPECT_EQ(Stglink().init(), 0);
  EXPECT_EQ(Stglink().close(), 0);
  version = 0;
  EXPECT_EQ(Stglink().version(&version), 1);
  EXPECT_EQ(version, 0x00010000);
}

TEST(NoController, InitAndOpenFailAndCloseHasNothingToClose) {
  EXPECT_EQ(Stglink().close(), 0);
  EXPECT_EQ(Stglink().init(), 0);
  EXPECT_EQ(Stglink().open(), 0);
  EXPECT_EQ(Stglink().close(), 0);
}

// Gives three functions with different parameter lists one shape, so a single test body can run
// each of them.
struct RefusedTransfer {
  std::string name;
  STGLINK_LONG (*run)(const StglinkLibrary&, unsigned char* bytes, STGLINK_DWORD* count);
};

class NoControllerTransfer : public testing::TestWithParam<RefusedTransfer> {};

// Before any open, after a failed one and after a close: result 0, count and bytes as they were.
TEST_P(NoControllerTransfer, IsRefusedAndTouchesNothing) {
  const StglinkLibrary& stglink = Stglink();
  // The moments share one library and run in this order: the close comes after the failed open.
  const struct {
    const char* when;
    void (*before)(const StglinkLibrary&);
  } moments[] = {
      {"before any open", [](const StglinkLibrary&) {}},
      {"after a failed open",
       [](const StglinkLibrary& s) {
         s.init();
         s.open();
       }},
      {"after a close", [](const StglinkLibrary& s) { s.close(); }},
  };
  for (const auto& moment : moments) {
    // The same checks run at each moment, so a failure has to say which one it belongs to.
    SCOPED_TRACE(moment.when);
    moment.before(stglink);
    unsigned char bytes[16];
    std::memset(bytes, kUntouchedByte, sizeof bytes);
    STGLINK_DWORD count = kUntouched;
    EXPECT_EQ(GetParam().run(stglink, bytes, &count), 0);
    EXPECT_EQ(count, kUntouched);
    for (const unsigned char byte : bytes) EXPECT_EQ(byte, kUntouchedByte);
  }
}

// The 16 passed to write and read is the size of the test's buffer. StatusRead takes no length, so
// its lambda hands on only the buffer and the count.
INSTANTIATE_TEST_SUITE_P(
    Transfers, NoControllerTransfer,
    testing::Values(
        RefusedTransfer{"Write", [](const StglinkLibrary& s, unsigned char* bytes,
                                    STGLINK_DWORD* count) { return s.write(bytes, 16, count); }},
        RefusedTransfer{"Read", [](const StglinkLibrary& s, unsigned char* bytes,
                                   STGLINK_DWORD* count) { return s.read(bytes, 16, count); }},
        RefusedTransfer{"StatusRead",
                        [](const StglinkLibrary& s, unsigned char* bytes, STGLINK_DWORD* count) {
                          return s.statusRead(bytes, count);
                        }}),
    test_support::CaseName());

}  // namespace
