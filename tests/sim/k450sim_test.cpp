// The k450sim program as a user runs it, talked to through the real transport library.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <thread>

#include "case_name.h"
#include "file_text.h"
#include "sim_process.h"
#include "stglink.h"

namespace {

using test_support::PrivateRoot;
using test_support::SimProcess;

const std::string kSim = K450SIM_PATH;

// Sends one line and collects the reply up to its carriage return (empty on failure).
std::string Ask(const std::string& line) {
  const std::string bytes = line + "\r";
  STGLINK_DWORD written = 0;
  if (USBDrv_Write(bytes.data(), static_cast<STGLINK_DWORD>(bytes.size()), &written) == 0) {
    return "";
  }
  std::string reply;
  for (;;) {
    char buffer[256];
    STGLINK_DWORD got = 0;
    if (USBDrv_Read(buffer, sizeof buffer, &got) == 0) return reply;
    reply.append(buffer, got);
    if (!reply.empty() && reply.back() == '\r') return reply;
  }
}

// Opens the first device through the library, asks its identity and closes it again.
std::string IdentityOfFirstDevice() {
  if (USBDrv_Init() != 1 || USBDrv_Open() != 1) return "(the device does not open)";
  std::string reply = Ask("*IDN?");
  USBDrv_Close();
  return reply;
}

class K450SimTest : public testing::Test {
 protected:
  PrivateRoot root_;
};

TEST_F(K450SimTest, AnnouncesItsDevicePathAndAnswersTheIdentityQuery) {
  SimProcess sim(kSim, {"--name", "bench-1"});
  ASSERT_TRUE(sim.Ready());
  EXPECT_EQ(sim.DevicePath(), root_.Path() + "/{5A641515-5AE1-4B07-9368-7E8661FF0F32}/bench-1");
  EXPECT_EQ(IdentityOfFirstDevice(), "VELTRA,K450,SIM,1.0\r");
}

TEST_F(K450SimTest, AnswersAnotherIdentityAndIgnoresLinesItDoesNotKnow) {
  SimProcess sim(kSim, {"--idn", "ACME,X1"});
  ASSERT_TRUE(sim.Ready());
  ASSERT_EQ(USBDrv_Init(), 1);
  ASSERT_EQ(USBDrv_Open(), 1);
  // The unknown line gets no reply, so the next bytes to come are the identity's.
  const std::string lines = "HELLO?\r*IDN?\r";
  STGLINK_DWORD written = 0;
  ASSERT_NE(USBDrv_Write(lines.data(), static_cast<STGLINK_DWORD>(lines.size()), &written), 0);
  char buffer[256];
  STGLINK_DWORD got = 0;
  std::string reply;
  while (reply.find('\r') == std::string::npos && USBDrv_Read(buffer, sizeof buffer, &got) != 0) {
    reply.append(buffer, got);
  }
  EXPECT_EQ(reply, "ACME,X1\r");
  USBDrv_Close();
}

TEST_F(K450SimTest, LogsEachLineWithTimeAndDirection) {
  const std::string log = root_.Path() + "/sim.log";
  SimProcess sim(kSim, {"--log", log});
  ASSERT_TRUE(sim.Ready());
  ASSERT_EQ(IdentityOfFirstDevice(), "VELTRA,K450,SIM,1.0\r");
  ASSERT_EQ(sim.Stop(SIGTERM), 0);
  const std::regex expected(
      "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{6}Z < \\*IDN\\?\n"
      "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{6}Z > VELTRA,K450,SIM,1\\.0\n");
  EXPECT_TRUE(std::regex_match(test_support::ReadFileText(log), expected))
      << test_support::ReadFileText(log);
}

TEST_F(K450SimTest, StopSignalsTakeTheDeviceAway) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SimProcess sim(kSim, {});
    ASSERT_TRUE(sim.Ready());
    const std::string path = sim.DevicePath();
    ASSERT_TRUE(std::filesystem::exists(path));
    const int status = sim.Stop(signal);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(std::filesystem::exists(path)) << "signal " << signal;
    EXPECT_EQ(USBDrv_Init(), 0);
  }
}

TEST_F(K450SimTest, ASecondSimulatorCannotServeTheSameDevice) {
  SimProcess first(kSim, {"--name", "twin"});
  ASSERT_TRUE(first.Ready());
  SimProcess second(kSim, {"--name", "twin"});
  EXPECT_FALSE(second.Ready());
  const int status = second.Stop(0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // The first one still serves.
  EXPECT_EQ(IdentityOfFirstDevice(), "VELTRA,K450,SIM,1.0\r");
}

TEST_F(K450SimTest, TakesOverADeviceLeftByASimulatorThatDied) {
  SimProcess dead(kSim, {"--name", "again"});
  ASSERT_TRUE(dead.Ready());
  dead.Stop(SIGKILL);
  ASSERT_TRUE(std::filesystem::exists(dead.DevicePath()));
  SimProcess next(kSim, {"--name", "again"});
  ASSERT_TRUE(next.Ready());
  EXPECT_EQ(IdentityOfFirstDevice(), "VELTRA,K450,SIM,1.0\r");
}

struct BadStart {
  const char* name;
  std::vector<std::string> args;
  int status;
};

void PrintTo(const BadStart& c, std::ostream* os) { *os << c.name; }

class K450SimRefuses : public K450SimTest, public testing::WithParamInterface<BadStart> {};

TEST_P(K450SimRefuses, WithAClearStatus) {
  SimProcess sim(kSim, GetParam().args);
  EXPECT_FALSE(sim.Ready());
  const int status = sim.Stop(0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    BadArguments, K450SimRefuses,
    testing::Values(BadStart{"UnknownOption", {"--speed", "9"}, 2},
                    BadStart{"MissingValue", {"--name"}, 2},
                    BadStart{"NameWithSlash", {"--name", "../../etc"}, 1},
                    BadStart{"DotDot", {"--name", ".."}, 1},
                    BadStart{"EmptyName", {"--name", ""}, 1},
                    BadStart{"LogInMissingFolder", {"--log", "/nonexistent/dir/x.log"}, 1}),
    test_support::CaseName());

TEST_F(K450SimTest, RefusesARootOthersCanWrite) {
  chmod(root_.Path().c_str(), 0777);
  SimProcess sim(kSim, {});
  EXPECT_FALSE(sim.Ready());
  const int status = sim.Stop(0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST_F(K450SimTest, HelpDescribesTheOptions) {
  const std::string out = root_.Path() + "/help.txt";
  const std::string command = kSim + " --help > " + out;
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string help = test_support::ReadFileText(out);
  for (const char* option : {"--name", "--idn", "--log", "--help", "STGLINK_DEVICE_ROOT"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

}  // namespace
