// However the registry root is spelled, the host lists and opens devices only inside the
// directory that it checked: a link is no root with a slash or a dot after its name, and a
// backslash in the root is part of a name, not a separator.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "case_name.h"
#include "device_registry.h"
#include "link_exchange.h"
#include "private_root_test.h"
#include "publish_under.h"
#include "registry_root.h"
#include "scripted_controller.h"
#include "sim_process.h"
#include "stglink.h"

namespace {

using stglink_test::PublishUnder;
using test_support::ReadThroughLink;
using test_support::WriteThroughLink;

// Whether `root`, however written, names a root that the host trusts: written plainly,
// then opened as a directory of this user's that nobody else can write.
bool IsTrustedRoot(const std::string& root) {
  const std::optional<std::string> plain = platform::PlainRoot(root);
  return plain && platform::OpenTrustedRoot(*plain);
}

using RootSpellingTest = test_support::PrivateRootTest;

struct SpellingCase {
  const char* name;
  // The root's name after the test's own root and "/"; "real" is a directory, "link" a
  // symbolic link to it.
  const char* spelling;
  bool accepted;
};

void PrintTo(const SpellingCase& tested, std::ostream* out) { *out << tested.spelling; }

using RootSpellingTableTest = test_support::PrivateRootTestWithParam<SpellingCase>;

TEST_P(RootSpellingTableTest, LinkIsRefusedAndTheDirectoryAcceptedHoweverWritten) {
  const std::string real = root_.File("real");
  ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
  ASSERT_EQ(symlink(real.c_str(), root_.File("link").c_str()), 0);
  auto peer = PublishUnder(real, "K450_0001", root_);

  const std::string spelled = root_.File(GetParam().spelling);
  EXPECT_EQ(IsTrustedRoot(spelled), GetParam().accepted);
  setenv("STGLINK_DEVICE_ROOT", spelled.c_str(), 1);
  if (!GetParam().accepted) {
    EXPECT_EQ(USBDrv_Init(), 0) << "a device was listed from a root that is no directory";
    EXPECT_EQ(USBDrv_Open(), 0);
    return;
  }
  ASSERT_EQ(USBDrv_Init(), 1);
  ASSERT_EQ(USBDrv_Open(), 1);
  ASSERT_TRUE(WriteThroughLink("*IDN?\r"));
  EXPECT_EQ(peer->Receive(6), "*IDN?\r");
  ASSERT_TRUE(peer->Send("OK\r"));
  EXPECT_EQ(ReadThroughLink(3), "OK\r");
  EXPECT_NE(USBDrv_Close(), 0);
}

// A name with ".." in it means one thing to the kernel (after a link, the parent of the
// link's target) and another to the eye, so such a root is refused outright.
INSTANTIATE_TEST_SUITE_P(
    Spellings, RootSpellingTableTest,
    testing::Values(SpellingCase{"Link", "link", false}, SpellingCase{"LinkSlash", "link/", false},
                    SpellingCase{"LinkDot", "link/.", false},
                    SpellingCase{"LinkTwoSlashes", "link//", false},
                    SpellingCase{"LinkDotSlash", "link/./", false},
                    SpellingCase{"LinkDotsAndSlashes", "link/.//./.", false},
                    SpellingCase{"LinkUpAndBack", "link/../link", false},
                    SpellingCase{"Directory", "real", true},
                    SpellingCase{"DirectorySlash", "real/", true},
                    SpellingCase{"DirectoryDot", "real/.", true},
                    SpellingCase{"DirectoryTwoSlashes", "real//", true},
                    SpellingCase{"DirectoryDotsAndSlashes", "real/.//./.", true},
                    SpellingCase{"DirectoryUpAndBack", "real/../real", false}),
    test_support::CaseName());

// The root ".../back\slash" is trusted; ".../back/slash" is another directory that nobody
// checked, where someone has put a device of the same name.
TEST_F(RootSpellingTest, BackslashInTheRootIsPartOfAName) {
  const std::string trusted = root_.File("back\\slash");
  ASSERT_EQ(mkdir(trusted.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(root_.File("back").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(root_.File("back/slash").c_str(), 0700), 0);
  auto planted = PublishUnder(root_.File("back/slash"), "K450_0001", root_);
  auto real = PublishUnder(trusted, "K450_0001", root_);

  setenv("STGLINK_DEVICE_ROOT", trusted.c_str(), 1);
  ASSERT_EQ(USBDrv_Init(), 1);
  ASSERT_EQ(USBDrv_Open(), 1);
  ASSERT_TRUE(WriteThroughLink("*IDN?\r"));
  EXPECT_EQ(real->Receive(6), "*IDN?\r");
  EXPECT_EQ(planted->TakePending(), "") << "the query went to the planted device";
  EXPECT_FALSE(planted->Send("planted\r")) << "a pipe of the planted device is open";
  ASSERT_TRUE(real->Send("real\r"));
  EXPECT_EQ(ReadThroughLink(5), "real\r");
  EXPECT_NE(USBDrv_Close(), 0);
}

}  // namespace
