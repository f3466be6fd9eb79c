// Waits that give up: by their timeout, by a cancel from another thread, by a close, by a
// controller that stops answering. Each sends the stop command before it returns, and the
// axis stands still afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "generous_bound.h"
#include "library_test.h"

namespace k450_test {
namespace {

// At 1000 pulses a second this runs for well over a minute.
constexpr std::int32_t kLongMove = 90000;

using WaitTest = LibraryTest;

const std::string kLongMoveLine =
    "Axis1:Unit 0:Selsp 0:LSpeed0 100:Rate0 10:FSpeed0 1000:Pulse 90000:Go CW";

// The stop command came after the move line (the simulator logs what it received as it acts
// on it, so the log is waited for).
void ExpectStoppedAfterTheMove(const LibraryTest& test) {
  EXPECT_TRUE(test.AwaitReceivedAfter(kLongMoveLine, "Stop 0")) << "no stop command after the move";
}

TEST_F(WaitTest, ATimeoutSendsTheStopCommand) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen());
  std::int32_t reached = 12345;
  EXPECT_EQ(k450_move_by(handle_, 1, kLongMove, 1, 0.3, &reached), K450_E_TIMEOUT);
  EXPECT_NE(LastDetail().find("axis 1"), std::string::npos) << LastDetail();
  EXPECT_EQ(reached, 12345) << "a wait that gives up reports no position";
  ExpectStoppedAfterTheMove(*this);
  EXPECT_FALSE(Moving(1));
  const std::int32_t stoppedAt = Position(1);
  EXPECT_GT(stoppedAt, 0);
  EXPECT_LT(stoppedAt, kLongMove);
}

TEST_F(WaitTest, TheMovesBoundAppliesToALaterWait) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen());
  ASSERT_EQ(k450_move_by(handle_, 1, kLongMove, 0, 0.3, nullptr), K450_OK);
  EXPECT_EQ(k450_wait(handle_, 1, K450_TIMEOUT_DEFAULT, nullptr), K450_E_TIMEOUT);
  ExpectStoppedAfterTheMove(*this);
  EXPECT_FALSE(Moving(1));
}

TEST_F(WaitTest, ACancelFromAnotherThreadEndsTheWaitWithTheStopCommand) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen());
  std::future<std::int32_t> waited = std::async(std::launch::async, [this] {
    return k450_move_by(handle_, 1, kLongMove, 1, K450_TIMEOUT_NONE, nullptr);
  });
  ASSERT_TRUE(AwaitReceived(kLongMoveLine));
  // Between the waiting thread's polls this thread's exchanges go through.
  EXPECT_TRUE(Moving(1));
  ASSERT_EQ(k450_cancel(handle_), K450_OK);
  ASSERT_EQ(waited.wait_for(test_support::kGenerousBound), std::future_status::ready);
  EXPECT_EQ(waited.get(), K450_E_CANCELLED);
  ExpectStoppedAfterTheMove(*this);
  EXPECT_FALSE(Moving(1));
}

TEST_F(WaitTest, ACancelEndsAPollLoop) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen());
  ASSERT_EQ(k450_move_by(handle_, 1, kLongMove, 0, K450_TIMEOUT_NONE, nullptr), K450_OK);
  std::int32_t done = 0;
  ASSERT_EQ(k450_wait_poll(handle_, 1, &done, nullptr), K450_OK) << LastDetail();
  ASSERT_EQ(done, 0);
  ASSERT_EQ(k450_cancel(handle_), K450_OK);
  EXPECT_EQ(k450_wait_poll(handle_, 1, &done, nullptr), K450_E_CANCELLED);
  EXPECT_EQ(done, 1);
  ExpectStoppedAfterTheMove(*this);
  EXPECT_FALSE(Moving(1));
}

// A cancel while nothing waits is no cancel of a later wait.
TEST_F(WaitTest, ACancelBeforeTheWaitDoesNotEndIt) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen());
  ASSERT_EQ(k450_cancel(handle_), K450_OK);
  ASSERT_EQ(k450_set_profile(handle_, 1, 100, 10, 20000), K450_OK);
  std::int32_t reached = 0;
  EXPECT_EQ(k450_move_by(handle_, 1, 2000, 1, K450_TIMEOUT_DEFAULT, &reached), K450_OK)
      << LastDetail();
  EXPECT_EQ(reached, 2000);
}

// The close ends the waits in other threads, which stop the axes first; the waiting thread
// still holds the controller's session and finds it closed, and nothing is used after its end.
TEST_F(WaitTest, ACloseEndsTheWaitsInProgress) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen());
  std::vector<std::future<std::int32_t>> waits;
  waits.push_back(std::async(std::launch::async, [this] {
    return k450_move_by(handle_, 1, kLongMove, 1, K450_TIMEOUT_NONE, nullptr);
  }));
  ASSERT_TRUE(AwaitReceived(kLongMoveLine));
  waits.push_back(std::async(std::launch::async,
                             [this] { return k450_wait(handle_, 1, K450_TIMEOUT_NONE, nullptr); }));
  ASSERT_EQ(k450_close(handle_), K450_OK) << LastDetail();
  const std::int32_t closed = handle_;
  handle_ = 0;
  for (std::future<std::int32_t>& wait : waits) {
    ASSERT_EQ(wait.wait_for(test_support::kGenerousBound), std::future_status::ready);
    const std::int32_t result = wait.get();
    // The second wait may have come to the session after the close began.
    EXPECT_TRUE(result == K450_E_CANCELLED || result == K450_E_NOT_OPEN) << result;
  }
  ExpectStoppedAfterTheMove(*this);
  EXPECT_EQ(k450_wait(closed, 1, K450_TIMEOUT_NONE, nullptr), K450_E_NOT_OPEN);
  // The controller is free again, and the axis stands.
  ASSERT_EQ(k450_open(&handle_), K450_OK) << LastDetail();
  EXPECT_NE(handle_, closed);
  EXPECT_FALSE(Moving(1));
}

// Calls from many threads at once: each exchange gets its own reply, never another's.
TEST_F(WaitTest, ExchangesFromManyThreadsKeepTheirReplies) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen(
      {"--position", "1:11", "--position", "2:22", "--position", "3:33", "--position", "4:44"}));
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (std::int32_t axis = 1; axis <= 4; ++axis) {
    threads.emplace_back([&, axis] {
      for (int round = 0; round < 50; ++round) {
        std::int32_t position = 0;
        if (k450_position(handle_, axis, &position) != K450_OK || position != 11 * axis) ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

// A controller that stops answering: the call reports no reply, within the framing's
// deadline, with the line in the detail; a wait that loses it sends the stop command.
TEST_F(WaitTest, NoReplyIsReportedWithinTheDeadline) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen({"--fault", "silent,on=position"}));
  std::int32_t position = 0;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(k450_position(handle_, 2, &position), K450_E_NO_REPLY);
  EXPECT_LT(std::chrono::steady_clock::now() - start, test_support::kGenerousBound);
  EXPECT_NE(LastDetail().find("Axis2:Position?"), std::string::npos) << LastDetail();
}

// A reply that comes after its deadline is not taken for the next query's: the registers
// and the position read afterwards are their own.
TEST_F(WaitTest, ALateReplyIsNotTakenForTheNextQuerys) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen(
      {"--state", "2:cw-limit", "--position", "2:777", "--fault", "late,on=position,times=1"}));
  std::int32_t position = 0;
  EXPECT_EQ(k450_position(handle_, 2, &position), K450_E_NO_REPLY);
  std::int32_t flags = 0, sb1 = 0, sb2 = 0, sb3 = 0;
  ASSERT_EQ(k450_status(handle_, 2, &flags, &sb1, &sb2, &sb3, nullptr, 0), K450_OK) << LastDetail();
  EXPECT_EQ(sb3, 1);
  EXPECT_EQ(sb1, 2);
  EXPECT_EQ(sb2, 1);
  EXPECT_EQ(flags, K450_STATUS_SELECTABLE | K450_STATUS_CW_LIMIT);
  ASSERT_EQ(k450_position(handle_, 2, &position), K450_OK) << LastDetail();
  EXPECT_EQ(position, 777);
}

// The reply to a query sent as a plain line is dropped, not read as the next query's.
TEST_F(WaitTest, AQuerySentAsAPlainLineLeavesNoReplyBehind) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen({"--position", "1:11", "--position", "2:55"}));
  ASSERT_EQ(k450_send(handle_, "Axis1:Position?"), K450_OK);
  char reply[K450_TEXT_SIZE] = {};
  ASSERT_EQ(k450_query(handle_, "Axis2:Position?", reply, sizeof reply), K450_OK) << LastDetail();
  EXPECT_STREQ(reply, "55");
}

TEST_F(WaitTest, AWaitThatLosesTheControllerSendsTheStopCommand) {
  // The status queries before the move are answered, the polls after it are not.
  ASSERT_NO_FATAL_FAILURE(StartAndOpen({"--fault", "silent,on=status,after=6"}));
  EXPECT_EQ(k450_move_by(handle_, 1, kLongMove, 1, K450_TIMEOUT_NONE, nullptr), K450_E_NO_REPLY);
  EXPECT_NE(LastDetail().find("Axis1:SB1?"), std::string::npos) << LastDetail();
  ExpectStoppedAfterTheMove(*this);
  std::int32_t any = 1;
  ASSERT_EQ(k450_any_moving(handle_, &any), K450_OK) << LastDetail();
  EXPECT_EQ(any, 0);
}

}  // namespace
}  // namespace k450_test
