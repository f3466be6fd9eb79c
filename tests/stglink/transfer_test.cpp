// Moving bytes: StatusRead's fixed size, a link with only the read pipe, and transfers that
// must end instead of hanging.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "link_exchange.h"
#include "private_root_test.h"
#include "scripted_controller.h"
#include "sim_process.h"
#include "stglink.h"
#include "thread_state.h"
#include "windows_api.h"
#include "within_bound.h"

namespace {

using stglink_test::WaitWithinBound;
using test_support::kDrivenByTest;
using test_support::kGenerousBound;
using test_support::ReadThroughLink;
using test_support::ScriptedController;
using test_support::WriteThroughLink;

constexpr STGLINK_DWORD kUntouched = 0xDEADBEEF;

struct ReadOutcome {
  STGLINK_LONG result;
  STGLINK_DWORD count;
  DWORD error;
  std::string bytes;
};

// One USBDrv_Read of up to `count` bytes, with the platform's error of that thread.
ReadOutcome ReadOnce(STGLINK_DWORD count) {
  std::string buffer(count, '\0');
  ReadOutcome outcome{};
  outcome.count = kUntouched;
  outcome.result = USBDrv_Read(buffer.data(), count, &outcome.count);
  outcome.error = GetLastError();
  if (outcome.result != 0 && outcome.count <= count)
    outcome.bytes = buffer.substr(0, outcome.count);
  return outcome;
}

using TransferTest = test_support::PrivateRootTest;

TEST_F(TransferTest, StatusReadTakesEightBytesFromTheReadPipe) {
  ScriptedController peer(kDrivenByTest, "K450_0001");
  ASSERT_EQ(USBDrv_Init(), 1);
  ASSERT_EQ(USBDrv_Open(), 1);
  ASSERT_TRUE(peer.Send("0123456789AB"));

  char buffer[32];
  std::memset(buffer, 'x', sizeof buffer);
  STGLINK_DWORD count = kUntouched;
  EXPECT_NE(USBDrv_StatusRead(buffer, &count), 0);
  EXPECT_EQ(count, 8u);
  EXPECT_EQ(std::string(buffer, 8), "01234567");
  EXPECT_EQ(std::string(buffer + 8, sizeof buffer - 8), std::string(sizeof buffer - 8, 'x'));

  // The rest waits on the same pipe; asking for more than is there is a short read.
  const ReadOutcome rest = ReadOnce(256);
  EXPECT_NE(rest.result, 0);
  EXPECT_EQ(rest.bytes, "89AB");
  USBDrv_Close();
}

TEST_F(TransferTest, LinkWithoutItsWritePipeStillReads) {
  ScriptedController peer(kDrivenByTest, "K450_0001");
  ASSERT_EQ(USBDrv_Init(), 1);
  ASSERT_EQ(unlink(peer.FileInDevice("PIPE00").c_str()), 0);

  EXPECT_EQ(USBDrv_Open(), 0);
  ASSERT_TRUE(peer.Send("status\r"));
  EXPECT_EQ(ReadThroughLink(7), "status\r");
  STGLINK_DWORD count = kUntouched;
  EXPECT_EQ(USBDrv_Write("*IDN?\r", 6, &count), 0);
  EXPECT_EQ(count, kUntouched);

  EXPECT_NE(USBDrv_Close(), 0) << "the read pipe's close result";
  EXPECT_EQ(USBDrv_Close(), 0);
  EXPECT_EQ(ReadOnce(16).result, 0);
}

TEST_F(TransferTest, ReadWithNothingComingFailsAfterTheDriversTimeOut) {
  ScriptedController peer(kDrivenByTest, "K450_0001");
  ASSERT_EQ(USBDrv_Init(), 1);
  ASSERT_EQ(USBDrv_Open(), 1);

  auto pending = std::async(std::launch::async, [] { return ReadOnce(256); });
  const ReadOutcome outcome = WaitWithinBound(pending, "the read hangs");
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.error, ERROR_SEM_TIMEOUT);
  EXPECT_EQ(outcome.count, 0u);

  // The link works on once the controller answers.
  ASSERT_TRUE(peer.Send("late\r"));
  EXPECT_EQ(ReadThroughLink(5), "late\r");
  USBDrv_Close();
}

using stglink_test::ThreadState;

bool WaitUntilSleeping(long tid) {
  const auto deadline = std::chrono::steady_clock::now() + kGenerousBound;
  while (std::chrono::steady_clock::now() < deadline) {
    if (ThreadState(tid) == 'S') return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

TEST_F(TransferTest, ControllerGoingAwayEndsAWaitingRead) {
  ScriptedController peer(kDrivenByTest, "K450_0001");
  ASSERT_EQ(USBDrv_Init(), 1);
  ASSERT_EQ(USBDrv_Open(), 1);

  std::atomic<long> readerTid{0};
  std::atomic<bool> unplugging{false};
  auto pending = std::async(std::launch::async, [&] {
    readerTid = syscall(SYS_gettid);
    // A read that timed out before the controller went is no answer to the question.
    for (;;) {
      const ReadOutcome outcome = ReadOnce(256);
      if (outcome.result != 0 || outcome.error != ERROR_SEM_TIMEOUT || unplugging) return outcome;
    }
  });
  while (readerTid == 0) std::this_thread::yield();
  ASSERT_TRUE(WaitUntilSleeping(readerTid));
  unplugging = true;
  peer.Unplug();

  const ReadOutcome outcome = WaitWithinBound(pending, "the read hangs");
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.error, ERROR_DEVICE_NOT_CONNECTED) << "the read ran into its time-out";

  STGLINK_DWORD count = kUntouched;
  EXPECT_EQ(USBDrv_Write("*IDN?\r", 6, &count), 0);
  EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED) << "the write waited for room";
  EXPECT_NE(USBDrv_Close(), 0);
}

}  // namespace
