// The stand-in platform's own promises where the library's tests do not reach them: the
// class folder's name, the order and filter of the listing, writes that move everything or
// end, and a publisher that will not share a device, not even when several take over a dead
// one's at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "controller_ends.h"
#include "dead_device.h"
#include "device_class.h"
#include "device_publisher.h"
#include "device_registry.h"
#include "link_exchange.h"
#include "private_root_test.h"
#include "scripted_controller.h"
#include "sim_process.h"
#include "stglink.h"
#include "unique_fd.h"
#include "windows_api.h"
#include "within_bound.h"

namespace {

using stglink_test::WaitWithinBound;
using test_support::kDrivenByTest;
using test_support::ScriptedController;

// Expected paths are built from the test's private root and ClassFolderName, so they agree with
// the listing only if the registry keeps devices directly under that folder.
class PlatformTest : public test_support::PrivateRootTest {
 protected:
  std::string ClassFolder() const {
    return root_.Path() + "/" + platform::ClassFolderName(stglink::kDeviceInterfaceClass);
  }
};

TEST(ClassFolderNameTest, IsWrittenAsInTheRegistry) {
  // Leading zeros in each field must survive: 0x000E has to print as 000E and 0x01 as 01. The
  // first two bytes of the array form the fourth group, CDEF, and the other six form the last.
  const GUID padded = {
      0x0A0B0C0D, 0x000E, 0x00AB, {0xCD, 0xEF, 0x01, 0x23, 0x45, 0x67, 0x89, 0x0A}};
  EXPECT_EQ(platform::ClassFolderName(padded), "{0A0B0C0D-000E-00AB-CDEF-01234567890A}");
  // Letters in every group show that the name is written in upper case throughout.
  const GUID lowerHexDigits = {
      0xabcdef12, 0xfedc, 0xba98, {0xff, 0xee, 0xdd, 0xcc, 0xbb, 0xaa, 0x99, 0x88}};
  EXPECT_EQ(platform::ClassFolderName(lowerHexDigits), "{ABCDEF12-FEDC-BA98-FFEE-DDCCBBAA9988}");
}

TEST_F(PlatformTest, ListsDeviceDirectoriesByNameAndPresentOnesOnRequest) {
  std::vector<std::unique_ptr<ScriptedController>> served;
  for (const char* name : {"b", "~", "B", "a", "_", "A1", "A"}) {
    served.push_back(std::make_unique<ScriptedController>(kDrivenByTest, name));
  }
  // Left behind with no publisher, and things that are no device directory at all.
  std::filesystem::create_directory(ClassFolder() + "/A0");
  std::ofstream(ClassFolder() + "/A00") << "a file\n";
  std::filesystem::create_directory_symlink(ClassFolder() + "/a", ClassFolder() + "/A000");
  // Directories whose names no publisher may take, one of them served in all else.
  for (const std::string& name :
       std::vector<std::string>{"A b", "\xC3\xA9", std::string(65, 'A')}) {
    ASSERT_TRUE(stglink_test::LeaveDeadDevice(ClassFolder() + "/" + name)) << name;
  }
  const platform::UniqueFd held(
      open((ClassFolder() + "/A b/present").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  ASSERT_EQ(flock(held.Get(), LOCK_EX), 0);

  std::vector<std::string> present;
  for (const char* name : {"A", "A1", "B", "_", "a", "b", "~"}) {
    present.push_back(ClassFolder() + "/" + name);
  }
  EXPECT_EQ(platform::ListDevices(stglink::kDeviceInterfaceClass, true), present);

  std::vector<std::string> all = present;
  all.insert(all.begin() + 1, ClassFolder() + "/A0");
  EXPECT_EQ(platform::ListDevices(stglink::kDeviceInterfaceClass, false), all);

  const GUID otherClass = {0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_TRUE(platform::ListDevices(otherClass, false).empty());
}

TEST_F(PlatformTest, DeviceIsServedByOnePublisherAtATime) {
  ScriptedController peer(kDrivenByTest, "K450_0001");
  std::string error;
  EXPECT_EQ(platform::PublishedDevice::Publish(stglink::kDeviceInterfaceClass, "K450_0001", error),
            nullptr);
  EXPECT_NE(error, "");
  for (const char* bad : {"", ".", "..", "a/b", "a\\b"}) {
    // Cleared for each name, so a message left from the one before cannot pass the check below.
    error.clear();
    EXPECT_EQ(platform::PublishedDevice::Publish(stglink::kDeviceInterfaceClass, bad, error),
              nullptr)
        << bad;
    EXPECT_NE(error, "") << bad;
  }
}

// What a publisher killed while serving leaves behind: the directory, its pipes' sockets and
// a presence file that nobody holds.
void LeaveDeadPublication(const std::string& device) {
  std::filesystem::create_directories(device);
  ASSERT_TRUE(stglink_test::LeaveDeadDevice(device));
  std::ofstream(device + "/present") << "";
}

TEST_F(PlatformTest, PublishersTakingOverAtOnceLeaveOneServing) {
  constexpr int kPublishers = 6;
  for (int round = 0; round < 10; ++round) {
    LeaveDeadPublication(ClassFolder() + "/K450_0001");
    ASSERT_FALSE(HasFatalFailure());
    std::atomic<bool> go{false};
    std::vector<std::future<std::unique_ptr<platform::PublishedDevice>>> starting;
    for (int i = 0; i < kPublishers; ++i) {
      starting.push_back(std::async(std::launch::async, [&go] {
        while (!go) std::this_thread::yield();
        std::string error;
        return platform::PublishedDevice::Publish(stglink::kDeviceInterfaceClass, "K450_0001",
                                                  error);
      }));
    }
    go = true;
    std::vector<std::unique_ptr<platform::PublishedDevice>> serving;
    for (auto& pending : starting) {
      if (auto device = WaitWithinBound(pending, "a publisher hangs")) {
        serving.push_back(std::move(device));
      }
    }
    ASSERT_EQ(serving.size(), 1u) << "round " << round;

    // The pipes that the host finds are the ones the one publisher serves.
    test_support::ControllerEnds ends(*serving.front());
    ASSERT_EQ(USBDrv_Init(), 1);
    ASSERT_EQ(USBDrv_Open(), 1);
    ASSERT_TRUE(test_support::WriteThroughLink("*IDN?\r"));
    EXPECT_EQ(ends.TakeReceived(), "*IDN?\r");
    ASSERT_TRUE(ends.Send("OK\r", std::chrono::seconds(1)));
    EXPECT_EQ(test_support::ReadThroughLink(3), "OK\r");
    EXPECT_NE(USBDrv_Close(), 0);
  }
}

// More than the pipe can hold, so the write must wait for the controller to take bytes.
constexpr std::size_t kLargeTransfer = 4 * 1024 * 1024;

TEST_F(PlatformTest, WriteMovesAllItsBytesWhileTheControllerReads) {
  ScriptedController peer(kDrivenByTest, "K450_0001");
  ASSERT_EQ(USBDrv_Init(), 1);
  ASSERT_EQ(USBDrv_Open(), 1);
  std::string bytes(kLargeTransfer, '\0');
  // The pattern repeats every 251 bytes, which does not divide a 4096-byte page: losing one page
  // shifts the rest by 80 places in the pattern, so the comparison sees it.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);

  auto received = std::async(std::launch::async, [&] { return peer.Receive(bytes.size()); });
  STGLINK_DWORD written = 0;
  EXPECT_NE(USBDrv_Write(bytes.data(), static_cast<STGLINK_DWORD>(bytes.size()), &written), 0);
  EXPECT_EQ(written, bytes.size());
  // Compared inside EXPECT_TRUE so that a failure does not print megabytes of both strings.
  EXPECT_TRUE(received.get() == bytes) << "the bytes arrived changed";
  USBDrv_Close();
}

TEST_F(PlatformTest, WriteThatFindsNoRoomFailsInsteadOfHanging) {
  ScriptedController peer(kDrivenByTest, "K450_0001");
  ASSERT_EQ(USBDrv_Init(), 1);
  ASSERT_EQ(USBDrv_Open(), 1);
  const std::string bytes(kLargeTransfer, 'w');

  auto pending = std::async(std::launch::async, [&] {
    // If the call left the count alone, this value, far above 4194304, would fail the upper bound
    // below.
    STGLINK_DWORD written = 0xDEADBEEF;
    const STGLINK_LONG result =
        USBDrv_Write(bytes.data(), static_cast<STGLINK_DWORD>(bytes.size()), &written);
    return std::make_pair(result, written);
  });
  const auto [result, written] = WaitWithinBound(pending, "the write hangs");
  EXPECT_EQ(result, 0);
  EXPECT_GT(written, 0u) << "the pipe took nothing";
  EXPECT_LT(written, bytes.size());
  // Nobody read during the write, so the pipe still holds exactly what was moved.
  EXPECT_EQ(peer.TakePending().size(), written) << "the count is not what moved";
  USBDrv_Close();
}

}  // namespace
