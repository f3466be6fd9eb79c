// Finding the controller: which device Init picks, when it refuses, and what it keeps.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "case_name.h"
#include "device_class.h"
#include "device_registry.h"
#include "link_exchange.h"
#include "private_root_test.h"
#include "scripted_controller.h"
#include "sim_process.h"
#include "stglink.h"

namespace {

using test_support::kDrivenByTest;
using test_support::PrintTo;
using test_support::ReadThroughLink;
using test_support::ScriptedController;
using test_support::WriteThroughLink;

class DiscoveryTest : public test_support::PrivateRootTest {
 protected:
  // Writes the identity query through the link; `expected` must get it and `other` nothing.
  static void ExpectReaches(ScriptedController& expected, ScriptedController& other) {
    ASSERT_TRUE(WriteThroughLink("*IDN?\r"));
    EXPECT_EQ(expected.Receive(6), "*IDN?\r");
    EXPECT_EQ(other.TakePending(), "");
  }
};

TEST_F(DiscoveryTest, FollowsTheControllerComingAndGoing) {
  EXPECT_EQ(USBDrv_Init(), 0);
  EXPECT_EQ(USBDrv_Open(), 0);

  auto peer = std::make_unique<ScriptedController>(kDrivenByTest, "K450_0001");
  ASSERT_EQ(USBDrv_Init(), 1);
  ASSERT_EQ(USBDrv_Open(), 1);
  ASSERT_TRUE(WriteThroughLink("*IDN?\r"));
  EXPECT_EQ(peer->Receive(6), "*IDN?\r");
  ASSERT_TRUE(peer->Send("VELTRA,K450,SIM,1.0\r"));
  EXPECT_EQ(ReadThroughLink(20), "VELTRA,K450,SIM,1.0\r");
  EXPECT_NE(USBDrv_Close(), 0);

  peer.reset();
  EXPECT_EQ(USBDrv_Init(), 0);
  EXPECT_EQ(USBDrv_Open(), 0) << "the paths of the device that went still open";
  EXPECT_EQ(USBDrv_Close(), 0);
}

TEST_F(DiscoveryTest, TakesTheFirstControllerByName) {
  ScriptedController second(kDrivenByTest, "B");
  ScriptedController first(kDrivenByTest, "A");
  ASSERT_EQ(USBDrv_Init(), 1);
  ASSERT_EQ(USBDrv_Open(), 1);
  ExpectReaches(first, second);
  // The read pipe is the first one's too.
  EXPECT_FALSE(second.Send("from B")) << "a pipe of B is open";
  ASSERT_TRUE(first.Send("from A"));
  EXPECT_EQ(ReadThroughLink(6), "from A");
  USBDrv_Close();
}

TEST_F(DiscoveryTest, RepeatedInitBuildsTheSamePaths) {
  ScriptedController peer(kDrivenByTest, "K450_0001");
  ASSERT_EQ(USBDrv_Init(), 1);
  ASSERT_EQ(USBDrv_Init(), 1);
  ASSERT_EQ(USBDrv_Open(), 1);
  ASSERT_TRUE(WriteThroughLink("*IDN?\r"));
  EXPECT_EQ(peer.Receive(6), "*IDN?\r");
  USBDrv_Close();
}

TEST_F(DiscoveryTest, InitReplacesThePathsOfAnEarlierDevice) {
  // "AAAA..." is longer than "Y" and lists first; paths that merely grew or kept a
  // remnant of it would not reach "Y".
  auto earlier = std::make_unique<ScriptedController>(kDrivenByTest, "AAAAAAAAAAAAAAAAAAAAAAAA");
  ASSERT_EQ(USBDrv_Init(), 1);
  earlier.reset();
  ScriptedController later(kDrivenByTest, "Y");
  ASSERT_EQ(USBDrv_Init(), 1);
  ASSERT_EQ(USBDrv_Open(), 1);
  ASSERT_TRUE(WriteThroughLink("*IDN?\r"));
  EXPECT_EQ(later.Receive(6), "*IDN?\r");
  USBDrv_Close();
}

// A root under the test's own whose device paths have exactly `pathLength` characters for a
// device name of `nameLength`.
std::string RootForPathLength(const std::string& root, std::size_t pathLength,
                              std::size_t nameLength) {
  const std::size_t fixed =
      root.size() + 1 + 1 + platform::ClassFolderName(stglink::kDeviceInterfaceClass).size() + 1;
  if (pathLength <= fixed + nameLength) throw std::invalid_argument("the root alone is that long");
  return root + "/" + std::string(pathLength - fixed - nameLength, 'r');
}

struct PathLengthCase {
  std::size_t length;
  bool accepted;
};

void PrintTo(const PathLengthCase& tested, std::ostream* out) { *out << tested.length; }

class DevicePathLengthTest : public DiscoveryTest,
                             public testing::WithParamInterface<PathLengthCase> {};

// A short-named device is found first; then a device whose path has the length under test
// is published ahead of it, under a root long enough for it. A refused path must leave the
// link on the first device. Far longer than a socket's path may be: the pipes are reached
// through their directory.
TEST_P(DevicePathLengthTest, LongestPathFitsTheBuffers) {
  const std::string longName(64, 'A');
  const std::string root = RootForPathLength(root_.Path(), GetParam().length, longName.size());
  ASSERT_EQ(mkdir(root.c_str(), 0700), 0);
  setenv("STGLINK_DEVICE_ROOT", root.c_str(), 1);
  ScriptedController shortPath(kDrivenByTest, "B");
  ASSERT_EQ(USBDrv_Init(), 1);
  ScriptedController longPath(kDrivenByTest, longName);
  ASSERT_EQ(longPath.Path().size(), GetParam().length);

  EXPECT_EQ(USBDrv_Init(), GetParam().accepted ? 1 : 0);
  ASSERT_EQ(USBDrv_Open(), 1);
  ScriptedController& reached = GetParam().accepted ? longPath : shortPath;
  ExpectReaches(reached, GetParam().accepted ? shortPath : longPath);
  ASSERT_TRUE(reached.Send("OK\r"));
  EXPECT_EQ(ReadThroughLink(3), "OK\r");
  USBDrv_Close();
}

INSTANTIATE_TEST_SUITE_P(Lengths, DevicePathLengthTest,
                         testing::Values(PathLengthCase{248, true}, PathLengthCase{249, false}),
                         [](const testing::TestParamInfo<PathLengthCase>& tested) {
                           return "Path" + std::to_string(tested.param.length);
                         });

struct UnsafeRootCase {
  const char* name;
  // Spoils the root (a directory holding a served device); returns the root to name in the
  // environment, or nothing when the case cannot be made here.
  std::function<std::optional<std::string>(const std::string& root)> spoil;
  std::function<void(const std::string& root)> mend;
};

class UnsafeRootTest : public DiscoveryTest, public testing::WithParamInterface<UnsafeRootCase> {};

TEST_P(UnsafeRootTest, ListsNoDevice) {
  ScriptedController peer(kDrivenByTest, "K450_0001");
  const std::optional<std::string> named = GetParam().spoil(root_.Path());
  if (!named) GTEST_SKIP() << "cannot make this root here";
  setenv("STGLINK_DEVICE_ROOT", named->c_str(), 1);
  EXPECT_EQ(USBDrv_Init(), 0);
  EXPECT_EQ(USBDrv_Open(), 0);

  // The same device is found once the root is sound again.
  GetParam().mend(root_.Path());
  setenv("STGLINK_DEVICE_ROOT", root_.Path().c_str(), 1);
  EXPECT_EQ(USBDrv_Init(), 1);
}

std::optional<std::string> SetMode(const std::string& root, mode_t mode) {
  if (chmod(root.c_str(), mode) != 0) return std::nullopt;
  return root;
}

void Restore(const std::string& root) { chmod(root.c_str(), 0700); }

const UnsafeRootCase kUnsafeRoots[] = {
    {"WritableByAll", [](const std::string& root) { return SetMode(root, 0777); }, Restore},
    {"WritableByGroup", [](const std::string& root) { return SetMode(root, 0770); }, Restore},
    {"WritableByOthers", [](const std::string& root) { return SetMode(root, 0702); }, Restore},
    {"OwnedBySomeoneElse",
     [](const std::string& root) -> std::optional<std::string> {
       if (geteuid() != 0 || chown(root.c_str(), 65534, 65534) != 0) return std::nullopt;
       return root;
     },
     [](const std::string& root) {
       if (chown(root.c_str(), geteuid(), getegid()) != 0) ADD_FAILURE() << "cannot chown back";
     }},
    {"LinkToTheRoot",
     [](const std::string& root) -> std::optional<std::string> {
       const std::string link = root + ".link";
       if (symlink(root.c_str(), link.c_str()) != 0) return std::nullopt;
       return link;
     },
     [](const std::string& root) { unlink((root + ".link").c_str()); }},
    {"NotADirectory",
     [](const std::string& root) -> std::optional<std::string> {
       const std::string file = root + "/plain-file";
       std::ofstream(file) << "not a registry\n";
       return file;
     },
     [](const std::string&) {}},
};

INSTANTIATE_TEST_SUITE_P(Roots, UnsafeRootTest, testing::ValuesIn(kUnsafeRoots),
                         test_support::CaseName());

// A controller that died without taking its device away leaves the directory and its pipes
// behind; it is not present, and a new controller can take the name over.
TEST_F(DiscoveryTest, DirectoryOfADeadControllerIsNotPresent) {
  test_support::SimProcess sim(K450SIM_PATH, {"--name", "K450_0001"});
  ASSERT_TRUE(sim.Ready());
  ASSERT_EQ(USBDrv_Init(), 1);
  const int status = sim.Stop(SIGKILL);
  ASSERT_NE(status, -1) << "the simulator did not end";
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_TRUE(std::filesystem::is_socket(sim.DevicePath() + "/PIPE00"));
  ASSERT_TRUE(std::filesystem::is_socket(sim.DevicePath() + "/PIPE01"));

  EXPECT_EQ(USBDrv_Init(), 0);
  EXPECT_EQ(USBDrv_Open(), 0) << "the pipes of a dead controller opened";
  EXPECT_EQ(USBDrv_Close(), 0);

  ScriptedController successor(kDrivenByTest, "K450_0001");
  ASSERT_EQ(USBDrv_Init(), 1);
  ASSERT_EQ(USBDrv_Open(), 1);
  ASSERT_TRUE(WriteThroughLink("*IDN?\r"));
  EXPECT_EQ(successor.Receive(6), "*IDN?\r");
  USBDrv_Close();
}

}  // namespace
