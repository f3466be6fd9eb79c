/*
 * Runs a simulator for each test, opens the library on it and judges what was sent by reading the
 * simulator's log again. The simulator has to be ready before k450_open; StartAndOpen keeps that
 * order and leaves the handle in handle_, which the helpers use and TearDown closes.
 */
#include "library_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <thread>

#include "file_text.h"
#include "generous_bound.h"

namespace k450_test {

std::vector<std::string> ReceivedLines(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream text(test_support::ReadFileText(log));
  const std::string mark = " < ";
  for (std::string line; std::getline(text, line);) {
    const std::size_t at = line.find(mark);
    if (at != std::string::npos) lines.push_back(line.substr(at + mark.size()));
  }
  return lines;
}

std::string LastDetail() {
  char text[K450_TEXT_SIZE] = {};
  if (k450_last_detail(text, sizeof text) != K450_OK) return "(no detail to be had)";
  return text;
}

void LibraryTest::TearDown() {
  // Zero means nothing is open. A test that closes handle_ itself must clear it or open into it
  // again, or this close fails the test.
  if (handle_ != 0) {
    EXPECT_EQ(k450_close(handle_), K450_OK) << LastDetail();
  }
  handle_ = 0;
}

void LibraryTest::StartSim(const std::vector<std::string>& args) {
  std::vector<std::string> all{"--log", LogPath()};
  all.insert(all.end(), args.begin(), args.end());
  sim_ = std::make_unique<test_support::SimProcess>(K450SIM_PATH, all);
  ASSERT_TRUE(sim_->Ready()) << "k450sim did not get ready";
}

void LibraryTest::StartAndOpen(const std::vector<std::string>& args) {
  // A fatal assertion leaves only the function it stands in, so this check is what keeps k450_open
  // from running without a simulator.
  ASSERT_NO_FATAL_FAILURE(StartSim(args));
  ASSERT_EQ(k450_open(&handle_), K450_OK) << LastDetail();
}

bool LibraryTest::AwaitReceived(const std::string& line) const {
  return AwaitReceivedAfter("", line);
}

bool LibraryTest::AwaitReceivedAfter(const std::string& first, const std::string& line) const {
  const auto deadline = std::chrono::steady_clock::now() + test_support::kGenerousBound;
  for (;;) {
    // The log grows meanwhile, so it is read afresh each round.
    const std::vector<std::string> received = Received();
    auto from = received.begin();
    if (!first.empty()) from = std::find(received.begin(), received.end(), first);
    if (from != received.end() && std::find(from, received.end(), line) != received.end()) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool LibraryTest::Moving(std::int32_t axis) {
  // Neither yes nor no, so a failed call reads as not moving.
  std::int32_t moving = -1;
  EXPECT_EQ(k450_axis_moving(handle_, axis, &moving), K450_OK) << LastDetail();
  return moving == 1;
}

std::int32_t LibraryTest::Position(std::int32_t axis) {
  std::int32_t position = 0;
  EXPECT_EQ(k450_position(handle_, axis, &position), K450_OK) << LastDetail();
  return position;
}

}  // namespace k450_test
