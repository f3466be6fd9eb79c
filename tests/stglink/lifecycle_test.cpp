// The library's states: what Close, the transfers and Version do outside an open link.
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "library_descriptor.h"
#include "link_exchange.h"
#include "private_root_test.h"
#include "scripted_controller.h"
#include "sim_process.h"
#include "stglink.h"

namespace {

using test_support::kDrivenByTest;
using test_support::PrintTo;
using test_support::ScriptedController;
using test_support::WriteThroughLink;

constexpr STGLINK_DWORD kUntouched = 0xDEADBEEF;

// What is allocated while one lives is no leak to the leak checker.
#if defined(__SANITIZE_ADDRESS__)
using AbandonedOnPurpose = __lsan::ScopedDisabler;
#else
struct AbandonedOnPurpose {};
#endif

using LifecycleTest = test_support::PrivateRootTest;

TEST_F(LifecycleTest, CloseReportsWhetherItClosedAnything) {
  EXPECT_EQ(USBDrv_Close(), 0);

  ScriptedController peer(kDrivenByTest, "K450_0001");
  ASSERT_EQ(USBDrv_Init(), 1);
  EXPECT_EQ(USBDrv_Close(), 0) << "Init opens nothing";
  ASSERT_EQ(USBDrv_Open(), 1);
  EXPECT_NE(USBDrv_Close(), 0);
  EXPECT_EQ(USBDrv_Close(), 0);
}

// kInitWhileOpen: a second Init with both pipes open leaves them open but out of reach.
enum class Stage { kBeforeInit, kAfterInit, kAfterClose, kInitWhileOpen };

struct NotOpenCase {
  const char* name;
  Stage stage;
};

using TransferWithoutPipesTest = test_support::PrivateRootTestWithParam<NotOpenCase>;

// The peer takes anything written and, where a host's pipes are open, has bytes waiting on
// them, so a transfer that slipped through to a pipe would show in the counts, the buffer or
// the peer.
TEST_P(TransferWithoutPipesTest, FailsAndLeavesCountAndBufferAlone) {
  ScriptedController peer(kDrivenByTest, "K450_0001");
  if (GetParam().stage != Stage::kBeforeInit) {
    ASSERT_EQ(USBDrv_Init(), 1);
  }
  if (GetParam().stage == Stage::kAfterClose) {
    ASSERT_EQ(USBDrv_Open(), 1);
    ASSERT_TRUE(WriteThroughLink("*IDN?\r"));
    ASSERT_EQ(peer.Receive(6), "*IDN?\r");
    ASSERT_NE(USBDrv_Close(), 0);
  }
  if (GetParam().stage == Stage::kInitWhileOpen) {
    {
      // These pipes are abandoned by design: they stay open until the process ends.
      [[maybe_unused]] AbandonedOnPurpose abandoned;
      ASSERT_EQ(USBDrv_Open(), 1);
    }
    ASSERT_EQ(USBDrv_Init(), 1);
  }
  // Only the pipes left open by the first Open are there to send to.
  const bool pipesLeftOpen = GetParam().stage == Stage::kInitWhileOpen;
  ASSERT_EQ(peer.Send("waiting bytes"), pipesLeftOpen);

  const std::string command = "Stop 0\r";
  STGLINK_DWORD count = kUntouched;
  EXPECT_EQ(USBDrv_Write(command.data(), static_cast<STGLINK_DWORD>(command.size()), &count), 0);
  EXPECT_EQ(count, kUntouched);

  char buffer[16];
  std::memset(buffer, 'x', sizeof buffer);
  count = kUntouched;
  EXPECT_EQ(USBDrv_Read(buffer, sizeof buffer, &count), 0);
  EXPECT_EQ(count, kUntouched);
  count = kUntouched;
  EXPECT_EQ(USBDrv_StatusRead(buffer, &count), 0);
  EXPECT_EQ(count, kUntouched);
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'x'));

  EXPECT_EQ(peer.TakePending(), "");
  EXPECT_EQ(USBDrv_Close(), 0) << "the library still held a pipe";
  if (pipesLeftOpen) {
    // The waiting bytes are all still there: no read took any.
    const std::vector<int> readPipes = stglink_test::LibraryDescriptorsOf("PIPE01");
    ASSERT_EQ(readPipes.size(), 1u);
    EXPECT_EQ(stglink_test::Unread(readPipes.front()), "waiting bytes");
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, TransferWithoutPipesTest,
                         testing::Values(NotOpenCase{"BeforeInit", Stage::kBeforeInit},
                                         NotOpenCase{"BeforeOpen", Stage::kAfterInit},
                                         NotOpenCase{"AfterClose", Stage::kAfterClose},
                                         NotOpenCase{"AfterInitWhileOpen", Stage::kInitWhileOpen}),
                         test_support::CaseName());

TEST_F(LifecycleTest, VersionNeedsNoDevice) {
  STGLINK_LONG version = 0;
  EXPECT_EQ(USBDrv_Version(&version), 1);
  EXPECT_EQ(version, 0x00010000);
}

}  // namespace
