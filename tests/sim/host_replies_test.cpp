// What one host gets, and when its waiting read is ended, for the lines it writes: a host's
// replies driven as a device loop drives them, on a time that the test sets.
#include "host_replies.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using test_support::PrintTo;

constexpr milliseconds kReadTimeout = 1000ms;
const sim::TimePoint kStart = sim::TimePoint{} + std::chrono::hours(1);

// A line the host wrote at `at` ms: its reply, due `delay` ms later, or none (kept back).
struct Line {
  int at;
  std::optional<std::string> reply;
  int delay = 1;
};

// What reached the host at `at` ms: bytes, or the end of its read.
struct Happened {
  int at;
  std::string what;
  bool operator==(const Happened&) const = default;
};

void PrintTo(const Happened& happened, std::ostream* out) {
  *out << happened.at << " ms: ";
  for (const char c : happened.what) *out << (c == '\r' ? std::string("\\r") : std::string(1, c));
}

constexpr const char* kReadEnds = "(the read ends)";

// Runs the lines as a device loop would: it wakes for each line and whenever the host's
// replies say, sends what is due and ends the read when it is to end.
std::vector<Happened> Drive(const std::vector<Line>& lines) {
  sim::HostReplies host(kReadTimeout);
  std::vector<Happened> happened;
  std::size_t next = 0;
  for (int wakes = 0; wakes < 100; ++wakes) {
    std::optional<sim::TimePoint> when = host.Next();
    if (next < lines.size()) {
      const sim::TimePoint line = kStart + milliseconds(lines[next].at);
      if (!when || line < *when) when = line;
    }
    if (!when) break;
    const sim::TimePoint now = *when;
    const int at = static_cast<int>(std::chrono::duration_cast<milliseconds>(now - kStart).count());
    for (; next < lines.size() && lines[next].at == at; ++next) {
      if (lines[next].reply) {
        host.Queue().Push(now + milliseconds(lines[next].delay), *lines[next].reply);
      } else {
        host.KeptBack(now);
      }
    }
    if (const std::string due = host.TakeDue(now); !due.empty()) happened.push_back({at, due});
    if (host.ReadEnds(now)) happened.push_back({at, kReadEnds});
  }
  return happened;
}

struct HostCase {
  std::string name;
  std::vector<Line> lines;
  std::vector<Happened> expected;
};

class HostRepliesTimeline : public testing::TestWithParam<HostCase> {};

TEST_P(HostRepliesTimeline, RepliesGoAtTheirTimeAndAWaitingReadEndsAfterTheTimeOut) {
  EXPECT_EQ(Drive(GetParam().lines), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostRepliesTimeline,
    testing::Values(HostCase{"RepliesGoAtTheirTimeAndNoReadEnds",
                             {{0, "1\r"}, {5, "2\r"}, {5, "3\r"}, {20, "4\r", 3000}},
                             {{1, "1\r"}, {6, "2\r3\r"}, {3020, "4\r"}}},
                    HostCase{"AKeptBackReplyEndsTheReadAfterTheTimeOut",
                             {{0, std::nullopt}},
                             {{1000, kReadEnds}}},
                    HostCase{"BytesThatComeMeanwhileEndTheReadAndTheNextWaitsAnew",
                             {{0, std::nullopt}, {300, "0\r"}},
                             {{301, "0\r"}, {1301, kReadEnds}}},
                    HostCase{"RepliesQueuedBeforeGoFirstAndTheReadWaitsFromThen",
                             {{0, "5\r", 3000}, {0, std::nullopt}},
                             {{3000, "5\r"}, {4000, kReadEnds}}},
                    HostCase{"ASecondKeptBackReplyLeavesTheWaitingReadItsTime",
                             {{0, std::nullopt}, {500, std::nullopt}},
                             {{1000, kReadEnds}}},
                    HostCase{"OnceEndedNoReadWaitsUntilAReplyIsKeptBackAgain",
                             {{0, std::nullopt}, {2000, "1\r"}, {3000, std::nullopt}},
                             {{1000, kReadEnds}, {2001, "1\r"}, {4000, kReadEnds}}}),
    test_support::CaseName());

}  // namespace
