// A pipe handle belongs to the publication it was opened on: once that controller is gone,
// a new controller published at the same place does not bring the handle back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <future>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "case_name.h"
#include "device_registry.h"
#include "file_text.h"
#include "link_exchange.h"
#include "private_root_test.h"
#include "sim_process.h"
#include "stglink.h"
#include "windows_api.h"
#include "within_bound.h"

namespace {

using stglink_test::WaitWithinBound;
using test_support::PrintTo;
using test_support::ReadThroughLink;
using test_support::WriteThroughLink;
using Clock = std::chrono::steady_clock;

constexpr STGLINK_DWORD kUntouched = 0xDEADBEEF;

struct Transfer {
  STGLINK_LONG result;
  DWORD error;
  Clock::duration took;
};

// One transfer through the library on a thread of its own, so that one that hangs ends the
// test; with the platform's error of that thread and how long the call took.
template <typename Call>
Transfer Timed(Call call) {
  auto pending = std::async(std::launch::async, [call] {
    STGLINK_DWORD count = kUntouched;
    const auto start = Clock::now();
    const STGLINK_LONG result = call(&count);
    return Transfer{result, GetLastError(), Clock::now() - start};
  });
  return WaitWithinBound(pending, "the transfer hangs");
}

// The lines that the simulator's log records as received from the host.
std::vector<std::string> ReceivedLines(const std::string& logPath) {
  std::vector<std::string> received;
  std::istringstream lines(test_support::ReadFileText(logPath));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t mark = line.find(" < ");
    if (mark != std::string::npos) received.push_back(line.substr(mark + 3));
  }
  return received;
}

struct EndCase {
  const char* name;
  int signal;  // how the first controller ends
};

using StaleHandleTest = test_support::PrivateRootTestWithParam<EndCase>;

TEST_P(StaleHandleTest, SuccessorAtTheSamePlaceDoesNotReviveTheHandles) {
  test_support::SimProcess first(K450SIM_PATH,
                                 {"--name", "K450_0001", "--idn", "VELTRA,K450,FIRST,1"});
  ASSERT_TRUE(first.Ready());
  ASSERT_EQ(USBDrv_Init(), 1);
  ASSERT_EQ(USBDrv_Open(), 1);
  ASSERT_TRUE(WriteThroughLink("*IDN?\r"));
  ASSERT_EQ(ReadThroughLink(20), "VELTRA,K450,FIRST,1\r");

  const int status = first.Stop(GetParam().signal);
  ASSERT_NE(status, -1) << "the first simulator did not end";
  ASSERT_EQ(WIFSIGNALED(status), GetParam().signal == SIGKILL) << status;
  const std::string log = root_.File("second.log");
  test_support::SimProcess second(
      K450SIM_PATH, {"--name", "K450_0001", "--idn", "VELTRA,K450,SECOND,2", "--log", log});
  ASSERT_TRUE(second.Ready());
  ASSERT_EQ(second.DevicePath(), first.DevicePath()) << "the successor is somewhere else";

  // Every transfer on the old handles fails, each at once: not one after a time-out.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const Transfer write =
        Timed([](STGLINK_DWORD* count) { return USBDrv_Write("*IDN?\r", 6, count); });
    EXPECT_EQ(write.result, 0) << "a write on a handle of the dead controller went";
    EXPECT_EQ(write.error, ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_LT(write.took, platform::kPipeTimeout);

    const Transfer read = Timed([](STGLINK_DWORD* count) {
      char buffer[256];
      return USBDrv_Read(buffer, sizeof buffer, count);
    });
    EXPECT_EQ(read.result, 0);
    EXPECT_EQ(read.error, ERROR_DEVICE_NOT_CONNECTED) << "the read waited for the successor";
    EXPECT_LT(read.took, platform::kPipeTimeout) << "the read ran into the pipe time-out";

    const Transfer status8 = Timed([](STGLINK_DWORD* count) {
      char buffer[8];
      return USBDrv_StatusRead(buffer, count);
    });
    EXPECT_EQ(status8.result, 0);
    EXPECT_EQ(status8.error, ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_LT(status8.took, platform::kPipeTimeout);
  }
  EXPECT_NE(USBDrv_Close(), 0);

  // A fresh link reaches the successor, which has heard nothing but this one query.
  ASSERT_EQ(USBDrv_Init(), 1);
  ASSERT_EQ(USBDrv_Open(), 1);
  ASSERT_TRUE(WriteThroughLink("*IDN?\r"));
  EXPECT_EQ(ReadThroughLink(21), "VELTRA,K450,SECOND,2\r");
  EXPECT_EQ(ReceivedLines(log), std::vector<std::string>{"*IDN?"});
  EXPECT_NE(USBDrv_Close(), 0);
}

// Killed, the first leaves its directory behind for the successor to take over; stopped, it
// takes its device away and the successor makes it anew.
INSTANTIATE_TEST_SUITE_P(Ends, StaleHandleTest,
                         testing::Values(EndCase{"Killed", SIGKILL}, EndCase{"Stopped", SIGTERM}),
                         test_support::CaseName());

}  // namespace
