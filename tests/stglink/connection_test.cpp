// A pipe handle is a connection to the controller's socket: made only to a listener of this
// user and taken only from a host of this user, paired with the other pipe of the same host
// so that each host gets only its own replies, and dead at once, with no SIGPIPE, once the
// controller is killed.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "case_name.h"
#include "device_registry.h"
#include "file_text.h"
#include "generous_bound.h"
#include "link_exchange.h"
#include "private_root_test.h"
#include "scripted_controller.h"
#include "sim_process.h"
#include "socket_at.h"
#include "stglink.h"
#include "thread_state.h"
#include "unique_fd.h"
#include "windows_api.h"
#include "within_bound.h"

namespace {

using namespace std::chrono_literals;
using stglink_test::WaitWithinBound;
using test_support::kDrivenByTest;
using test_support::kGenerousBound;
using test_support::PrintTo;
using test_support::ScriptedController;
using test_support::WriteThroughLink;
using Clock = std::chrono::steady_clock;

constexpr uid_t kOtherUser = 65534;

int GenerousMilliseconds() {
  return static_cast<int>(std::chrono::milliseconds(kGenerousBound).count());
}

template <typename Condition>
bool WaitUntil(Condition condition) {
  const auto deadline = Clock::now() + kGenerousBound;
  while (!condition()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// A forked process that runs `work` and ends with its result: 0 when it returned true.
class Child {
 public:
  explicit Child(const std::function<bool()>& work) : pid_(fork()) {
    if (pid_ == 0) _exit(work() ? 0 : 1);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
  }
  // Its exit status (as from waitpid), -1 when it does not end within the bound.
  int Wait() {
    const auto deadline = Clock::now() + kGenerousBound;
    while (pid_ > 0 && Clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return status;
      }
      std::this_thread::sleep_for(5ms);
    }
    return -1;
  }

 private:
  pid_t pid_;
};

// Waits until the process is killed.
[[noreturn]] void AwaitKill() {
  for (;;) pause();
}

bool BecomeOtherUser() {
  return setgroups(0, nullptr) == 0 && setresgid(kOtherUser, kOtherUser, kOtherUser) == 0 &&
         setresuid(kOtherUser, kOtherUser, kOtherUser) == 0;
}

HANDLE OpenPipe(const std::string& path) {
  return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

// --- Another user at either end ---------------------------------------------------------

using OtherUserTest = test_support::PrivateRootTest;

// PIPE01 of a served device is replaced by a socket that a process of another user listens
// on: the host does not connect to it.
TEST_F(OtherUserTest, AHostDoesNotConnectToAnotherUsersListener) {
  if (geteuid() != 0) GTEST_SKIP() << "a process of another user needs root to be made";
  ScriptedController device(kDrivenByTest, "A");
  const std::string pipe = device.FileInDevice("PIPE01");
  ASSERT_EQ(unlink(pipe.c_str()), 0);
  int ready[2];
  ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
  Child listener([&] {
    // Bound as this user, listened on as the other: the listener's user is whose listen it is.
    const platform::UniqueFd directory(open(device.Path().c_str(), O_RDONLY | O_DIRECTORY));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/proc/self/fd/%d/PIPE01",
                  directory.Get());
    const platform::UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM, 0));
    if (bind(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        !BecomeOtherUser() || listen(socket.Get(), 4) != 0 || write(ready[1], "r", 1) != 1) {
      return false;
    }
    AwaitKill();
  });
  close(ready[1]);
  pollfd entry{ready[0], POLLIN, 0};
  char done = 0;
  ASSERT_TRUE(poll(&entry, 1, GenerousMilliseconds()) > 0 && read(ready[0], &done, 1) == 1)
      << "the other user's listener did not start";
  close(ready[0]);

  ASSERT_EQ(USBDrv_Init(), 1);
  const HANDLE handle = OpenPipe(device.Path() + "\\PIPE01");
  EXPECT_EQ(handle, INVALID_HANDLE_VALUE) << "connected to another user's listener";
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  EXPECT_EQ(USBDrv_Open(), 0);
}

// A process of another user, let through the directories, connects to both pipes of a
// simulator and asks its identity: the simulator takes nothing from it and closes its
// connections.
TEST_F(OtherUserTest, TheControllerTakesNothingFromAnotherUsersHost) {
  if (geteuid() != 0) GTEST_SKIP() << "a process of another user needs root to be made";
  const std::string log = root_.File("sim.log");
  test_support::SimProcess sim(K450SIM_PATH, {"--log", log});
  ASSERT_TRUE(sim.Ready());
  // Searchable by all on the way, and the sockets open to all: only the check of the peer is
  // left to refuse the other user.
  const std::string classFolder = std::filesystem::path(sim.DevicePath()).parent_path();
  for (const std::string& directory : {root_.Path(), classFolder, sim.DevicePath()}) {
    ASSERT_EQ(chmod(directory.c_str(), 0711), 0) << directory;
  }
  for (const char* pipe : {"/PIPE00", "/PIPE01"}) {
    ASSERT_EQ(chmod((sim.DevicePath() + pipe).c_str(), 0777), 0) << pipe;
  }

  Child other([&] {
    if (!BecomeOtherUser()) return false;
    const auto connect = [&](const char* pipe) {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::snprintf(address.sun_path, sizeof address.sun_path, "%s/%s", sim.DevicePath().c_str(),
                    pipe);
      platform::UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM, 0));
      if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        socket.Reset();
      return socket;
    };
    const platform::UniqueFd replies = connect("PIPE01");
    const platform::UniqueFd commands = connect("PIPE00");
    if (!replies || !commands) return false;
    // The query may find its connection closed already.
    send(commands.Get(), "*IDN?\r", 6, MSG_NOSIGNAL);
    // Closed unanswered: the end of the connection, and no reply before it.
    char reply[64];
    pollfd entry{replies.Get(), POLLIN, 0};
    return poll(&entry, 1, GenerousMilliseconds()) > 0 &&
           recv(replies.Get(), reply, sizeof reply, 0) == 0;
  });
  EXPECT_EQ(other.Wait(), 0) << "the other user's host was answered or kept waiting";
  EXPECT_EQ(test_support::ReadFileText(log).find(" < "), std::string::npos)
      << "the simulator took a line from the other user";

  // This user's host is served as ever.
  ASSERT_EQ(USBDrv_Init(), 1);
  ASSERT_EQ(USBDrv_Open(), 1);
  EXPECT_EQ(test_support::Ask("*IDN?"), "VELTRA,K450,SIM,1.0\r");
  USBDrv_Close();
}

// --- Two hosts at once ------------------------------------------------------------------

class TwoHostsTest : public test_support::PrivateRootTest {
 protected:
  // Axis 1 at 111 and axis 2 at 222; the first position asked for is answered a second late.
  void Start() {
    sim_ = std::make_unique<test_support::SimProcess>(
        K450SIM_PATH,
        std::vector<std::string>{"--position", "1:111", "--position", "2:222", "--fault",
                                 "late=1000,on=position,times=1", "--log", root_.File("sim.log")});
    ASSERT_TRUE(sim_->Ready());
  }
  bool Received(const std::string& line) const {
    return test_support::ReadFileText(root_.File("sim.log")).find(" < " + line + "\n") !=
           std::string::npos;
  }
  std::unique_ptr<test_support::SimProcess> sim_;
};

// One reply through the library, up to its carriage return, past reads that find nothing in
// time, up to the generous bound.
std::string ReadReply() {
  const auto deadline = Clock::now() + kGenerousBound;
  std::string reply;
  while (reply.find('\r') == std::string::npos && Clock::now() < deadline) {
    char buffer[256];
    STGLINK_DWORD got = 0;
    if (USBDrv_Read(buffer, sizeof buffer, &got) != 0) reply.append(buffer, got);
  }
  return reply;
}

// Another process asks for axis 1 and gets its reply late; this one asks for axis 2 in the
// meantime. Each reads its own reply, and only that.
TEST_F(TwoHostsTest, TwoProcessesEachGetTheirOwnReplies) {
  Start();
  Child first([] {
    return USBDrv_Init() == 1 && USBDrv_Open() == 1 && WriteThroughLink("Axis1:Position?\r") &&
           ReadReply() == "111\r";
  });
  ASSERT_TRUE(WaitUntil([this] { return Received("Axis1:Position?"); }));

  ASSERT_EQ(USBDrv_Init(), 1);
  ASSERT_EQ(USBDrv_Open(), 1);
  ASSERT_TRUE(WriteThroughLink("Axis2:Position?\r"));
  EXPECT_EQ(ReadReply(), "222\r");
  EXPECT_EQ(first.Wait(), 0) << "the first host did not read its own reply";
  // Nothing of the first host's came after it.
  STGLINK_DWORD got = 0;
  char buffer[16];
  EXPECT_EQ(USBDrv_Read(buffer, sizeof buffer, &got), 0);
  EXPECT_EQ(GetLastError(), ERROR_SEM_TIMEOUT);
  USBDrv_Close();
}

// One process opens two pairs of pipes: both read pipes first, then both write pipes. A
// write pipe belongs with the first read pipe of the process that has none yet.
TEST_F(TwoHostsTest, OneProcessPairsItsPipesInTheOrderItOpenedThem) {
  Start();
  ASSERT_EQ(USBDrv_Init(), 1);
  const std::string path = sim_->DevicePath();
  const HANDLE firstRead = OpenPipe(path + "\\PIPE01");
  const HANDLE secondRead = OpenPipe(path + "\\PIPE01");
  const HANDLE firstWrite = OpenPipe(path + "\\PIPE00");
  const HANDLE secondWrite = OpenPipe(path + "\\PIPE00");
  for (const HANDLE handle : {firstRead, secondRead, firstWrite, secondWrite}) {
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  }
  DWORD count = 0;
  ASSERT_TRUE(WriteFile(firstWrite, "Axis1:Position?\r", 16, &count, nullptr));
  ASSERT_TRUE(WaitUntil([this] { return Received("Axis1:Position?"); }));
  ASSERT_TRUE(WriteFile(secondWrite, "Axis2:Position?\r", 16, &count, nullptr));

  const auto readReply = [](HANDLE pipe) {
    std::string reply;
    const auto deadline = Clock::now() + kGenerousBound;
    while (reply.find('\r') == std::string::npos && Clock::now() < deadline) {
      char buffer[64];
      DWORD got = 0;
      if (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr)) reply.append(buffer, got);
    }
    return reply;
  };
  EXPECT_EQ(readReply(secondRead), "222\r");
  EXPECT_EQ(readReply(firstRead), "111\r");
  for (const HANDLE handle : {firstRead, secondRead, firstWrite, secondWrite}) {
    CloseHandle(handle);
  }
}

// --- A controller killed in the middle of an exchange -----------------------------------

using stglink_test::ThreadState;

// One line of 818 status queries, answered by 818 replies of "1\r".
std::string ManyQueries() {
  std::string line = "Axis1";
  while (line.size() + 5 <= 4096) line += ":SB3?";
  return line + "\r";
}

struct Outcome {
  STGLINK_LONG result;
  DWORD error;
  Clock::duration took;
};

struct KilledCase {
  const char* name;
  std::vector<std::string> simArgs;
  // The transfer that is waiting when the controller is killed.
  std::function<STGLINK_LONG()> waiting;
};

using KilledControllerTest = test_support::PrivateRootTestWithParam<KilledCase>;

// Killed while a transfer waits: that transfer and every one after it fails at once, as a
// device that has gone, and nothing raises SIGPIPE (which would end this test's process).
TEST_P(KilledControllerTest, EveryTransferFailsAtOnceWithoutSigpipe) {
  ASSERT_NE(signal(SIGPIPE, SIG_DFL), SIG_ERR);
  test_support::SimProcess sim(K450SIM_PATH, GetParam().simArgs);
  ASSERT_TRUE(sim.Ready());
  ASSERT_EQ(USBDrv_Init(), 1);
  ASSERT_EQ(USBDrv_Open(), 1);

  std::atomic<long> tid{0};
  std::atomic<Clock::time_point> killedAt{Clock::time_point{}};
  auto pending = std::async(std::launch::async, [&] {
    tid = syscall(SYS_gettid);
    const STGLINK_LONG result = GetParam().waiting();
    return Outcome{result, GetLastError(), Clock::now() - killedAt.load()};
  });
  // Asleep in the transfer's wait, as long as it takes to get there.
  ASSERT_TRUE(WaitUntil([&] { return tid != 0 && ThreadState(tid) == 'S'; }));
  killedAt = Clock::now();
  const int status = sim.Stop(SIGKILL);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;

  const Outcome waited = WaitWithinBound(pending, "the waiting transfer hangs");
  EXPECT_EQ(waited.result, 0);
  EXPECT_EQ(waited.error, ERROR_DEVICE_NOT_CONNECTED);
  EXPECT_LT(waited.took, platform::kPipeTimeout) << "the transfer ran into its time-out";
  for (int attempt = 0; attempt < 3; ++attempt) {
    const auto start = Clock::now();
    STGLINK_DWORD count = 0;
    EXPECT_EQ(USBDrv_Write("*IDN?\r", 6, &count), 0);
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    char buffer[64];
    EXPECT_EQ(USBDrv_Read(buffer, sizeof buffer, &count), 0);
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_LT(Clock::now() - start, platform::kPipeTimeout);
  }
  EXPECT_NE(USBDrv_Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Transfers, KilledControllerTest,
    testing::Values(
        // The reply comes five seconds late: the read waits for it.
        KilledCase{"ReadWaitingForItsReply",
                   {"--fault", "late=5000,on=idn"},
                   [] {
                     if (!WriteThroughLink("*IDN?\r")) return STGLINK_LONG{1};
                     char buffer[64];
                     STGLINK_DWORD count = 0;
                     STGLINK_LONG result = 1;
                     // Reads that found nothing in time are no answer; one that ends is.
                     while (result != 0 || GetLastError() == ERROR_SEM_TIMEOUT) {
                       result = USBDrv_Read(buffer, sizeof buffer, &count);
                     }
                     return result;
                   }},
        // Nothing read: the replies fill the read pipe, the controller takes no more lines,
        // and the write waits for room.
        KilledCase{"WriteWaitingForRoom",
                   {},
                   [] {
                     std::string lines;
                     while (lines.size() < (8u << 20)) lines += ManyQueries();
                     STGLINK_DWORD count = 0;
                     STGLINK_LONG result = 1;
                     while (result != 0 || GetLastError() == ERROR_SEM_TIMEOUT) {
                       result = USBDrv_Write(lines.data(), static_cast<STGLINK_DWORD>(lines.size()),
                                             &count);
                     }
                     return result;
                   }}),
    test_support::CaseName());

}  // namespace
