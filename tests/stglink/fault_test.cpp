// Platform calls that fail where no real device would: Init keeps what it had, Close
// reports the close that counts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "fault_injection.h"
#include "library_descriptor.h"
#include "link_exchange.h"
#include "private_root_test.h"
#include "scripted_controller.h"
#include "sim_process.h"
#include "stglink.h"

namespace {

using platform::FailNext;
using platform::Fault;
using test_support::kDrivenByTest;
using test_support::PrintTo;
using test_support::ReadThroughLink;
using test_support::ScriptedController;
using test_support::WriteThroughLink;

using FaultTest = test_support::PrivateRootTest;

struct InitFaultCase {
  const char* name;
  Fault fault;
};

using InitFaultTest = test_support::PrivateRootTestWithParam<InitFaultCase>;

// "B" is found first; then "A" comes and lists ahead of it. An Init that fails keeps the
// paths of "B"; one that did not fail would have moved them to "A".
TEST_P(InitFaultTest, FailsAndKeepsThePathsItHad) {
  ScriptedController earlier(kDrivenByTest, "B");
  ASSERT_EQ(USBDrv_Init(), 1);
  ScriptedController first(kDrivenByTest, "A");

  FailNext(GetParam().fault);
  EXPECT_EQ(USBDrv_Init(), 0);
  ASSERT_EQ(USBDrv_Open(), 1);
  ASSERT_TRUE(WriteThroughLink("*IDN?\r"));
  EXPECT_EQ(earlier.Receive(6), "*IDN?\r");
  EXPECT_EQ(first.TakePending(), "");
  ASSERT_NE(USBDrv_Close(), 0);

  // The fault was the only thing in the way.
  ASSERT_EQ(USBDrv_Init(), 1);
  ASSERT_EQ(USBDrv_Open(), 1);
  ASSERT_TRUE(WriteThroughLink("*IDN?\r"));
  EXPECT_EQ(first.Receive(6), "*IDN?\r");
  USBDrv_Close();
}

INSTANTIATE_TEST_SUITE_P(Faults, InitFaultTest,
                         testing::Values(InitFaultCase{"NoDeviceSet", Fault::kClassDevs},
                                         InitFaultCase{"NoDetailSize", Fault::kDetailSize},
                                         InitFaultCase{"NoMemory", Fault::kHeapAlloc},
                                         InitFaultCase{"NoDetailRecord", Fault::kDetailFetch}),
                         test_support::CaseName());

enum class Failure {
  kReadPipeCloseHook,  // the platform's fault hook fails the next close
  kReadPipeGone,       // the read pipe's descriptor was released behind the library's back
  kWritePipeGone,      // the same for the write pipe
};

struct CloseFaultCase {
  const char* name;
  bool writePipeOpen;
  Failure failure;
  bool closeSucceeds;
};

using CloseFaultTest = test_support::PrivateRootTestWithParam<CloseFaultCase>;

TEST_P(CloseFaultTest, CloseReportsTheLastCloseAndLeavesNothingOpen) {
  ScriptedController peer(kDrivenByTest, "K450_0001");
  ASSERT_EQ(USBDrv_Init(), 1);
  if (!GetParam().writePipeOpen) {
    ASSERT_EQ(unlink(peer.FileInDevice("PIPE00").c_str()), 0);
  }
  ASSERT_EQ(USBDrv_Open(), GetParam().writePipeOpen ? 1 : 0);

  switch (GetParam().failure) {
    case Failure::kReadPipeCloseHook:
      FailNext(Fault::kCloseHandle);
      break;
    case Failure::kReadPipeGone:
    case Failure::kWritePipeGone: {
      const bool readPipe = GetParam().failure == Failure::kReadPipeGone;
      const std::vector<int> fds =
          stglink_test::LibraryDescriptorsOf(readPipe ? "PIPE01" : "PIPE00");
      ASSERT_EQ(fds.size(), 1u) << "the library's descriptor of the pipe is not to be found";
      ASSERT_EQ(close(fds.front()), 0);
      break;
    }
  }
  EXPECT_EQ(USBDrv_Close() != 0, GetParam().closeSucceeds);

  EXPECT_EQ(USBDrv_Close(), 0) << "a pipe was left open";
  EXPECT_FALSE(peer.Send("after\r")) << "a pipe was left connected";
  STGLINK_DWORD count = 0xDEADBEEF;
  char buffer[16];
  EXPECT_EQ(USBDrv_Read(buffer, sizeof buffer, &count), 0);
  EXPECT_EQ(USBDrv_Write("*IDN?\r", 6, &count), 0);
  EXPECT_EQ(count, 0xDEADBEEF);
}

// With both pipes open the write pipe's close decides, whatever became of the read pipe's.
INSTANTIATE_TEST_SUITE_P(Closes, CloseFaultTest,
                         testing::Values(CloseFaultCase{"WritePipeFailsAfterReadPipeClosed", true,
                                                        Failure::kWritePipeGone, false},
                                         CloseFaultCase{"ReadPipeFailsThenWritePipeCloses", true,
                                                        Failure::kReadPipeGone, true},
                                         CloseFaultCase{"OnlyReadPipeOpenAndItFails", false,
                                                        Failure::kReadPipeCloseHook, false}),
                         test_support::CaseName());

}  // namespace
