// Odd things in the registry: entries that are no served device, pipes that are no
// listening sockets, and paths that lead out of the class folder. None of them is listed or
// opened, and none makes a call wait.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "dead_device.h"
#include "device_class.h"
#include "device_registry.h"
#include "link_exchange.h"
#include "publish_under.h"
#include "scripted_controller.h"
#include "sim_process.h"
#include "stglink.h"
#include "windows_api.h"
#include "within_bound.h"

namespace {

using stglink_test::PublishUnder;
using stglink_test::WaitWithinBound;
using test_support::kDrivenByTest;
using test_support::PrintTo;
using test_support::ReadThroughLink;
using test_support::ScriptedController;
using test_support::WriteThroughLink;

constexpr STGLINK_DWORD kUntouched = 0xDEADBEEF;

const std::string kClassFolder = platform::ClassFolderName(stglink::kDeviceInterfaceClass);

// CreateFileA as the library calls it, on a thread of its own so that an open that blocks
// ends the test. True when it gave a handle (which is closed again).
bool Opens(const std::string& path) {
  auto pending = std::async(std::launch::async, [path] {
    HANDLE handle =
        CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    CloseHandle(handle);
    return true;
  });
  return WaitWithinBound(pending, "the open blocks");
}

STGLINK_LONG InitWithinBound() {
  auto pending = std::async(std::launch::async, [] { return USBDrv_Init(); });
  return WaitWithinBound(pending, "Init blocks");
}

STGLINK_LONG OpenWithinBound() {
  auto pending = std::async(std::launch::async, [] { return USBDrv_Open(); });
  return WaitWithinBound(pending, "Open blocks");
}

class HostileRegistryTest : public testing::Test {
 protected:
  ~HostileRegistryTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(OtherRoot(), ignored);
  }

  std::string ClassFolder() const { return root_.File(kClassFolder); }
  // A second trusted root beside the test's own, that the host never names.
  std::string OtherRoot() const { return root_.Path() + ".other"; }

  test_support::PrivateRoot root_;
};

// A device directory "A" as a dead publisher leaves it: both pipes, no presence file.
void LeaveDeadDevice(const std::string& device) {
  ASSERT_TRUE(stglink_test::LeaveDeadDevice(device));
}

struct OddEntryCase {
  const char* name;
  // Puts the entry "A" into the class folder; `served` is the device "B".
  std::function<void(const std::string& entry, const ScriptedController& served)> plant;
};

class OddEntryTest : public HostileRegistryTest,
                     public testing::WithParamInterface<OddEntryCase> {};

// "A" lists ahead of the served "B"; an entry that counted as a device would take the link.
TEST_P(OddEntryTest, IsNoPresentDeviceAndNothingWaitsOnIt) {
  ScriptedController served(kDrivenByTest, "B");
  const std::string entry = ClassFolder() + "/A";
  GetParam().plant(entry, served);
  ASSERT_FALSE(HasFatalFailure());

  auto listed = std::async(std::launch::async, [] {
    return platform::ListDevices(stglink::kDeviceInterfaceClass, true);
  });
  EXPECT_EQ(WaitWithinBound(listed, "the listing blocks"), std::vector<std::string>{served.Path()});
  EXPECT_FALSE(Opens(entry + "\\PIPE00"));
  EXPECT_FALSE(Opens(entry + "\\PIPE01"));

  ASSERT_EQ(InitWithinBound(), 1);
  ASSERT_EQ(OpenWithinBound(), 1);
  ASSERT_TRUE(WriteThroughLink("*IDN?\r"));
  EXPECT_EQ(served.Receive(6), "*IDN?\r");
  EXPECT_NE(USBDrv_Close(), 0);
}

const OddEntryCase kOddEntries[] = {
    {"FileInsteadOfDirectory",
     [](const std::string& entry, const ScriptedController&) {
       std::ofstream(entry) << "a file\n";
     }},
    {"LinkToAServedDevice",
     [](const std::string& entry, const ScriptedController& served) {
       ASSERT_EQ(symlink(served.Path().c_str(), entry.c_str()), 0);
     }},
    {"NoPresenceFile",
     [](const std::string& entry, const ScriptedController&) { LeaveDeadDevice(entry); }},
    {"PresenceFileNobodyHolds",
     [](const std::string& entry, const ScriptedController&) {
       LeaveDeadDevice(entry);
       std::ofstream(entry + "/present") << "";
     }},
    {"PresenceIsAFifo",
     [](const std::string& entry, const ScriptedController&) {
       LeaveDeadDevice(entry);
       ASSERT_EQ(mkfifo((entry + "/present").c_str(), 0600), 0);
     }},
    {"PresenceIsADirectory",
     [](const std::string& entry, const ScriptedController&) {
       LeaveDeadDevice(entry);
       ASSERT_EQ(mkdir((entry + "/present").c_str(), 0700), 0);
     }},
    {"PresenceIsALinkToAHeldOne",
     [](const std::string& entry, const ScriptedController& served) {
       LeaveDeadDevice(entry);
       ASSERT_EQ(symlink(served.FileInDevice("present").c_str(), (entry + "/present").c_str()), 0);
     }},
};

INSTANTIATE_TEST_SUITE_P(Entries, OddEntryTest, testing::ValuesIn(kOddEntries),
                         test_support::CaseName());

// Nobody holds the FIFO open: a host that opened it to read would wait for ever.
TEST_F(HostileRegistryTest, PresenceFifoAloneMakesInitFailAtOnce) {
  ASSERT_EQ(mkdir(ClassFolder().c_str(), 0700), 0);
  LeaveDeadDevice(ClassFolder() + "/K450_0001");
  ASSERT_EQ(mkfifo((ClassFolder() + "/K450_0001/present").c_str(), 0600), 0);
  EXPECT_EQ(InitWithinBound(), 0);
  EXPECT_EQ(OpenWithinBound(), 0);
}

struct OddPipeCase {
  const char* name;
  const char* pipe;  // "PIPE00" or "PIPE01" of the device "A"
  // Replaces that pipe; `other` is the served device "B".
  std::function<void(const std::string& pipe, const ScriptedController& other)> replace;
};

class OddPipeTest : public HostileRegistryTest, public testing::WithParamInterface<OddPipeCase> {};

TEST_P(OddPipeTest, IsNotOpened) {
  ScriptedController device(kDrivenByTest, "A");
  ScriptedController other(kDrivenByTest, "B");
  ASSERT_EQ(USBDrv_Init(), 1);
  const std::string pipe = device.FileInDevice(GetParam().pipe);
  ASSERT_EQ(unlink(pipe.c_str()), 0);
  GetParam().replace(pipe, other);
  ASSERT_FALSE(HasFatalFailure());
  const bool readPipeSound = std::string(GetParam().pipe) == "PIPE00";

  EXPECT_EQ(OpenWithinBound(), 0);
  STGLINK_DWORD count = kUntouched;
  EXPECT_EQ(USBDrv_Write("*IDN?\r", 6, &count), 0);
  EXPECT_EQ(count, kUntouched);
  EXPECT_EQ(other.TakePending(), "");
  EXPECT_EQ(device.TakePending(), "");
  if (readPipeSound) {
    ASSERT_TRUE(device.Send("x"));
    EXPECT_EQ(ReadThroughLink(1), "x");
  } else {
    char buffer[16];
    EXPECT_EQ(USBDrv_Read(buffer, sizeof buffer, &count), 0);
    EXPECT_EQ(count, kUntouched);
  }
  EXPECT_EQ(USBDrv_Close() != 0, readPipeSound);
}

void RegularFile(const std::string& pipe, const ScriptedController&) {
  std::ofstream(pipe) << "not a pipe\n";
}

void Directory(const std::string& pipe, const ScriptedController&) {
  ASSERT_EQ(mkdir(pipe.c_str(), 0700), 0);
}

void Fifo(const std::string& pipe, const ScriptedController&) {
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
}

// A socket that nobody listens on, as a publisher that died leaves it.
void DeadSocket(const std::string& pipe, const ScriptedController&) {
  ASSERT_TRUE(stglink_test::LeaveDeadSocket(pipe));
}

void LinkToOthersPipe(const std::string& pipe, const ScriptedController& other) {
  const std::string name = std::filesystem::path(pipe).filename().string();
  ASSERT_EQ(symlink(other.FileInDevice(name.c_str()).c_str(), pipe.c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pipes, OddPipeTest,
    testing::Values(OddPipeCase{"WritePipeIsARegularFile", "PIPE00", RegularFile},
                    OddPipeCase{"WritePipeIsADirectory", "PIPE00", Directory},
                    OddPipeCase{"WritePipeIsAFifo", "PIPE00", Fifo},
                    OddPipeCase{"WritePipeIsADeadSocket", "PIPE00", DeadSocket},
                    OddPipeCase{"WritePipeIsALinkToAnotherDevicesPipe", "PIPE00", LinkToOthersPipe},
                    OddPipeCase{"ReadPipeIsARegularFile", "PIPE01", RegularFile},
                    OddPipeCase{"ReadPipeIsAFifo", "PIPE01", Fifo},
                    OddPipeCase{"ReadPipeIsADeadSocket", "PIPE01", DeadSocket},
                    OddPipeCase{"ReadPipeIsALinkToAnotherDevicesPipe", "PIPE01", LinkToOthersPipe}),
    test_support::CaseName());

struct DevicePathCase {
  const char* name;
  // The path to open, from the test's root and the other root.
  std::function<std::string(const std::string& root, const std::string& other)> path;
  bool opens;
};

class DevicePathTest : public HostileRegistryTest,
                       public testing::WithParamInterface<DevicePathCase> {};

// Served: K450_0001 in the class folder; a device of the same name under another trusted
// root; and one inside the device directory itself, as under a root of its own.
TEST_P(DevicePathTest, OpensOnlyADeviceDirectoryOfTheClassFolder) {
  ScriptedController device(kDrivenByTest, "K450_0001");
  ASSERT_EQ(mkdir(OtherRoot().c_str(), 0700), 0);
  auto elsewhere = PublishUnder(OtherRoot(), "K450_0001", root_);
  auto nested = PublishUnder(device.Path() + "/nest", "K450_0001", root_);

  EXPECT_EQ(Opens(GetParam().path(root_.Path(), OtherRoot())), GetParam().opens);
}

const DevicePathCase kDevicePaths[] = {
    {"AsTheLibraryBuildsIt",
     [](const std::string& root, const std::string&) {
       return root + "/" + kClassFolder + "/K450_0001\\PIPE01";
     },
     true},
    {"SlashBeforeThePipe",
     [](const std::string& root, const std::string&) {
       return root + "/" + kClassFolder + "/K450_0001/PIPE01";
     },
     false},
    {"BackslashEverywhere",
     [](const std::string& root, const std::string&) {
       return root + "\\" + kClassFolder + "\\K450_0001\\PIPE01";
     },
     false},
    {"NotAPipeOfTheDevice",
     [](const std::string& root, const std::string&) {
       return root + "/" + kClassFolder + "/K450_0001\\present";
     },
     false},
    {"UpAndOutOfTheRoot",
     [](const std::string& root, const std::string& other) {
       return root + "/" + kClassFolder + "/../../" +
              std::filesystem::path(other).filename().string() + "/" + kClassFolder +
              "/K450_0001\\PIPE01";
     },
     false},
    {"AnotherRoot",
     [](const std::string&, const std::string& other) {
       return other + "/" + kClassFolder + "/K450_0001\\PIPE01";
     },
     false},
    {"DeviceInsideTheDevice",
     [](const std::string& root, const std::string&) {
       return root + "/" + kClassFolder + "/K450_0001/nest/" + kClassFolder + "/K450_0001\\PIPE01";
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Paths, DevicePathTest, testing::ValuesIn(kDevicePaths),
                         test_support::CaseName());

TEST_F(HostileRegistryTest, ClassFolderThatIsALinkIsNotFollowed) {
  ASSERT_EQ(mkdir(OtherRoot().c_str(), 0700), 0);
  auto elsewhere = PublishUnder(OtherRoot(), "K450_0001", root_);
  ASSERT_EQ(symlink((OtherRoot() + "/" + kClassFolder).c_str(), ClassFolder().c_str()), 0);

  EXPECT_TRUE(platform::ListDevices(stglink::kDeviceInterfaceClass, false).empty());
  EXPECT_EQ(InitWithinBound(), 0);
  EXPECT_FALSE(Opens(ClassFolder() + "/K450_0001\\PIPE01"));
  EXPECT_EQ(elsewhere->TakePending(), "");
}

}  // namespace
