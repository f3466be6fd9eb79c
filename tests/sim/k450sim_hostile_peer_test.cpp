// k450sim against hosts that misbehave, on the raw sockets of its device: floods without a
// carriage return, NUL bytes, and a host that writes queries but does not read the replies.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "device_registry.h"
#include "file_text.h"
#include "sim_process.h"
#include "socket_at.h"
#include "unique_fd.h"

namespace {

using std::chrono::steady_clock;
using test_support::PrivateRoot;
using test_support::SimProcess;

const std::string kSim = K450SIM_PATH;
constexpr auto kBound = std::chrono::seconds(20);

// The host's ends of the two pipes, connected without the library (PIPE01 first, as it
// does) so that nothing paces them.
class RawHost {
 public:
  explicit RawHost(const std::string& devicePath)
      : device_(open(devicePath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
        reply_(platform::ConnectAt(device_.Get(), "PIPE01").Release()),
        command_(platform::ConnectAt(device_.Get(), "PIPE00").Release()) {}
  RawHost(const RawHost&) = delete;
  RawHost& operator=(const RawHost&) = delete;
  ~RawHost() { Close(); }
  // Closes both ends, PIPE01 first, as the library does.
  void Close() {
    if (reply_ >= 0) close(reply_);
    if (command_ >= 0) close(command_);
    reply_ = command_ = -1;
  }
  bool Ok() const { return command_ >= 0 && reply_ >= 0; }

  // Writes all of `bytes`, waiting for room as long as the bound allows.
  bool Write(std::string_view bytes) const {
    const auto deadline = steady_clock::now() + kBound;
    while (!bytes.empty() && steady_clock::now() < deadline) {
      const ssize_t put = send(command_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (put > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(put));
      } else {
        pollfd entry{command_, POLLOUT, 0};
        poll(&entry, 1, 100);
      }
    }
    return bytes.empty();
  }

  // Reads until `count` bytes have come or the bound has passed.
  std::string Read(std::size_t count) const {
    std::string got;
    const auto deadline = steady_clock::now() + kBound;
    while (got.size() < count && steady_clock::now() < deadline) {
      char buffer[65536];
      const std::size_t want = std::min(sizeof buffer, count - got.size());
      const ssize_t n = read(reply_, buffer, want);
      if (n > 0) {
        got.append(buffer, static_cast<std::size_t>(n));
      } else {
        pollfd entry{reply_, POLLIN, 0};
        poll(&entry, 1, 100);
      }
    }
    return got;
  }

  // What the bytes written to the command pipe that the simulator has not taken yet hold of
  // the socket's memory: no less than their number.
  int CommandBytesWaiting() const {
    int waiting = 0;
    return ioctl(command_, SIOCOUTQ, &waiting) == 0 ? waiting : -1;
  }

 private:
  platform::UniqueFd device_;
  int reply_;
  int command_;
};

class K450SimHostilePeer : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.Ready());
    host_ = std::make_unique<RawHost>(sim_.DevicePath());
    ASSERT_TRUE(host_->Ok());
  }
  std::string Ask(const std::string& lines, std::size_t replyBytes) {
    EXPECT_TRUE(host_->Write(lines));
    return host_->Read(replyBytes);
  }

  PrivateRoot root_;
  SimProcess sim_{kSim, {"--log", root_.File("sim.log")}};
  std::unique_ptr<RawHost> host_;
};

const std::string kIdentity = "VELTRA,K450,SIM,1.0\r";

TEST_F(K450SimHostilePeer, AFloodWithoutCarriageReturnIsRefusedAsOneLineAndServingGoesOn) {
  const std::string flood(4 << 20, 'x');
  ASSERT_TRUE(host_->Write(flood));
  EXPECT_EQ(Ask("\r*IDN?\r", kIdentity.size()), kIdentity);
  const std::string log = test_support::ReadFileText(root_.File("sim.log"));
  EXPECT_NE(log.find("! refused: longer than 4096 bytes\n"), std::string::npos) << log.size();
  EXPECT_LT(log.size(), 16u << 10) << "the flood is not kept whole";
}

TEST_F(K450SimHostilePeer, LinesWithNulBytesAreRefusedAndTheNextLineIsAnswered) {
  const std::string lines = std::string("\0\0\r*IDN?\0\rAxis1:SB3?\0:SB1?\r", 27) + "*IDN?\r";
  EXPECT_EQ(Ask(lines, kIdentity.size()), kIdentity);
  const std::string log = test_support::ReadFileText(root_.File("sim.log"));
  EXPECT_NE(log.find("< \\x00\\x00\n"), std::string::npos) << log;
  EXPECT_NE(log.find("< Axis1:SB3?\\x00:SB1?\n"), std::string::npos) << log;
}

// One line of 818 queries, answered by 818 replies of "1\r".
std::string ManyQueries() {
  std::string line = "Axis1";
  while (line.size() + 5 <= 4096) line += ":SB3?";
  return line + "\r";
}

TEST_F(K450SimHostilePeer, AHostThatDoesNotReadHoldsBackFurtherCommandsButLosesNoReply) {
  const std::string line = ManyQueries();
  constexpr int kLines = 160;  // replies far beyond what both pipes hold
  std::thread writer([&] {
    for (int i = 0; i < kLines; ++i) EXPECT_TRUE(host_->Write(line));
  });
  // With the reply pipe full the simulator takes no more commands, so they pile up.
  const auto deadline = steady_clock::now() + kBound;
  while (host_->CommandBytesWaiting() < 32768 && steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GE(host_->CommandBytesWaiting(), 32768);
  // The host goes on not reading for longer than the driver waits for room on a pipe.
  std::this_thread::sleep_for(2 * platform::kPipeTimeout);

  const std::size_t repliesPerLine = (line.size() - 6) / 5;
  const std::string replies = host_->Read(kLines * repliesPerLine * 2);
  writer.join();
  ASSERT_EQ(replies.size(), kLines * repliesPerLine * 2);
  EXPECT_EQ(replies.find_first_not_of("1\r"), std::string::npos);
  EXPECT_EQ(replies.find("11"), std::string::npos);
  EXPECT_EQ(Ask("*IDN?\r", kIdentity.size()), kIdentity);
}

TEST_F(K450SimHostilePeer, AHostThatDoesNotReadCannotKeepTheSimulatorFromStopping) {
  const std::string line = ManyQueries();
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(host_->Write(line));  // replies beyond the pipe
  const auto deadline = steady_clock::now() + kBound;
  while (host_->CommandBytesWaiting() == 0 && steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const std::string path = sim_.DevicePath();
  const auto asked = steady_clock::now();
  const int status = sim_.Stop(SIGTERM, std::chrono::seconds(5));
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_LT(steady_clock::now() - asked, std::chrono::seconds(5));
  EXPECT_FALSE(std::filesystem::exists(path));
}

// Whether the log at `path` shows `line` received, waiting for it up to the bound.
bool AwaitReceived(const std::string& path, const std::string& line) {
  const auto deadline = steady_clock::now() + kBound;
  while (steady_clock::now() < deadline) {
    if (test_support::ReadFileText(path).find(" < " + line + "\n") != std::string::npos) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A host that writes a command behind queries whose replies it does not read, and closes the
// device before the simulator has taken the command: the command reached the controller all
// the same, as the last stop command of a program reaches it.
TEST_F(K450SimHostilePeer, LinesWrittenBeforeTheHostClosedAreActedOn) {
  const std::string line = ManyQueries();
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(host_->Write(line));  // replies beyond the pipe
  const auto deadline = steady_clock::now() + kBound;
  while (host_->CommandBytesWaiting() == 0 && steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_GT(host_->CommandBytesWaiting(), 0) << "the simulator took every line at once";
  ASSERT_TRUE(host_->Write("Axis2:Position 77\r"));
  host_->Close();
  EXPECT_TRUE(AwaitReceived(root_.File("sim.log"), "Axis2:Position 77"));
  RawHost next(sim_.DevicePath());
  ASSERT_TRUE(next.Ok());
  ASSERT_TRUE(next.Write("Axis2:Position?\r"));
  EXPECT_EQ(next.Read(3), "77\r");
}

}  // namespace
