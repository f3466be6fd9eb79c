// The end of the operator's session as the panel learns it: a termination signal reaches
// the event loop (never handled inside the signal handler), the signal handling that was
// there before comes back afterwards, and a signal ignored by whoever started the panel
// stays ignored.
#include "session_end_watch.h"

#include <gtest/gtest.h>

#include <QTest>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>

#include "generous_bound.h"

namespace {

constexpr int kBoundMs =
    static_cast<int>(std::chrono::milliseconds(test_support::kGenerousBound).count());

void (*HandlerOf(int signal))(int) {
  struct sigaction now {};
  sigaction(signal, nullptr, &now);
  return now.sa_handler;
}

// Sets a signal's handling for a test, whatever the test program was started with (a
// background job starts with SIGINT ignored, nohup with SIGHUP), and puts that back after.
class HandlingFor {
 public:
  HandlingFor(int signal, void (*handler)(int))
      : signal_(signal), before_(std::signal(signal, handler)) {}
  HandlingFor(const HandlingFor&) = delete;
  HandlingFor& operator=(const HandlingFor&) = delete;
  ~HandlingFor() { std::signal(signal_, before_); }

 private:
  int signal_;
  void (*before_)(int);
};

class EndSignal : public testing::TestWithParam<int> {};

TEST_P(EndSignal, ReachesTheLoopEachTimeAndThePreviousHandlingIsPutBack) {
  const int signal = GetParam();
  const HandlingFor byDefault(signal, SIG_DFL);
  ASSERT_EQ(HandlerOf(signal), SIG_DFL);
  int calls = 0;
  {
    forms::SessionEndWatch watch([&calls] { ++calls; });
    ASSERT_EQ(raise(signal), 0);  // the process lives on: the signal is caught
    EXPECT_EQ(calls, 0) << "handled inside the signal handler";
    EXPECT_TRUE(QTest::qWaitFor([&calls] { return calls > 0; }, kBoundMs));
    ASSERT_EQ(raise(signal), 0);
    EXPECT_TRUE(QTest::qWaitFor([&calls] { return calls > 1; }, kBoundMs)) << "a second request";
  }
  EXPECT_EQ(HandlerOf(signal), SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& param) {
                           return std::string(sigabbrev_np(param.param));
                         });

TEST(EndSignalIgnored, StaysIgnored) {
  const HandlingFor ignored(SIGHUP, SIG_IGN);
  const HandlingFor byDefault(SIGTERM, SIG_DFL);
  {
    forms::SessionEndWatch watch([] {});
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
    EXPECT_NE(HandlerOf(SIGTERM), SIG_DFL) << "the others are caught";
  }
  EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
}

}  // namespace
