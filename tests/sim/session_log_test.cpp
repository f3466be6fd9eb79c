// The simulator's log: the form of its entries and how it keeps within its bound.
#include "session_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "file_text.h"
#include "sim_process.h"

namespace {

namespace fs = std::filesystem;
using test_support::ReadFileText;

const std::string kStamp = "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{6}Z ";

// `text` as a regular expression that matches it alone.
std::string Literal(const std::string& text) {
  return std::regex_replace(text, std::regex("[.^$|()\\[\\]{}*+?\\\\]"), "\\$&");
}

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// An entry without its time stamp.
std::string Unstamped(const std::string& line) { return line.substr(line.find(' ') + 1); }

// The line of the i-th of the test's entries: of lengths that differ, so that the bound falls
// anywhere within one.
std::string NumberedLine(int i) {
  return "Axis1:Pulse " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 37), '0');
}

class SessionLogTest : public testing::Test {
 protected:
  std::string Note(std::uint64_t limit) const {
    return kStamp + "! log: continued from " + Literal(older_) + "; the log turns over at " +
           std::to_string(limit) + " bytes";
  }
  std::intmax_t FilesInRoot() const {
    return std::distance(fs::directory_iterator(root_.Path()), fs::directory_iterator());
  }

  test_support::PrivateRoot root_;
  const std::string path_ = root_.File("sim.log");
  const std::string older_ = path_ + ".1";
};

TEST_F(SessionLogTest, WritesOneStampedLinePerEntryWithItsBytesShown) {
  {
    sim::SessionLog log;
    ASSERT_TRUE(log.Open(path_, 1 << 20));
    log.Received("Axis1:SB1?");
    log.Sent("64");
    log.Note("refused: \"a\\b\"\x01\xff");
    log.Fault("late: 1500 ms");
  }
  const std::regex expected(kStamp + "< Axis1:SB1\\?\n" + kStamp + "> 64\n" + kStamp +
                            "! refused: \"a\\\\x5Cb\"\\\\x01\\\\xFF\n" + kStamp +
                            "! fault: late: 1500 ms\n");
  EXPECT_TRUE(std::regex_match(ReadFileText(path_), expected)) << ReadFileText(path_);
  EXPECT_EQ(FilesInRoot(), 1);
}

TEST_F(SessionLogTest, TurnsOverAtItsBoundKeepingTheNewestLines) {
  constexpr std::uint64_t kLimit = 1000;
  constexpr int kEntries = 2000;
  sim::SessionLog log;
  ASSERT_TRUE(log.Open(path_, kLimit));
  std::uintmax_t largest = 0;
  for (int i = 0; i < kEntries; ++i) {
    log.Received(NumberedLine(i));
    largest = std::max({largest, fs::file_size(path_),
                        fs::exists(older_) ? fs::file_size(older_) : std::uintmax_t{0}});
  }
  EXPECT_LE(largest, kLimit);
  EXPECT_EQ(FilesInRoot(), 2);

  const std::vector<std::string> newer = Lines(path_);
  const std::vector<std::string> older = Lines(older_);
  ASSERT_GE(newer.size(), 2u);
  ASSERT_GE(older.size(), 2u);
  EXPECT_TRUE(std::regex_match(newer.front(), std::regex(Note(kLimit)))) << newer.front();
  EXPECT_TRUE(std::regex_match(older.front(), std::regex(Note(kLimit)))) << older.front();
  // The note is stamped no later than the entry that made the file turn over.
  EXPECT_LE(newer[0].substr(0, newer[0].find(' ')), newer[1].substr(0, newer[1].find(' ')));
  // The newest entries, the last of them in the file itself, and none lost at the turn-over.
  std::vector<std::string> entries(older.begin() + 1, older.end());
  entries.insert(entries.end(), newer.begin() + 1, newer.end());
  int i = kEntries - static_cast<int>(entries.size());
  for (const std::string& line : entries) EXPECT_EQ(Unstamped(line), "< " + NumberedLine(i++));
  // Both files are well filled: together they hold more than the bound.
  EXPECT_GT(fs::file_size(path_) + fs::file_size(older_), kLimit);
}

TEST_F(SessionLogTest, WhatAnEarlierRunLeftCountsTowardsTheBound) {
  const std::string earlier(990, 'x');
  std::ofstream(path_) << earlier << '\n';
  {
    sim::SessionLog log;
    ASSERT_TRUE(log.Open(path_, 1000));
    log.Received("Axis1:SB1?");
    log.Sent("64");
  }
  EXPECT_EQ(ReadFileText(older_), earlier + "\n");
  const std::regex expected(Note(1000) + "\n" + kStamp + "< Axis1:SB1\\?\n" + kStamp + "> 64\n");
  EXPECT_TRUE(std::regex_match(ReadFileText(path_), expected)) << ReadFileText(path_);
}

TEST_F(SessionLogTest, AnEntryLongerThanTheBoundIsWrittenWholeAfterTheNote) {
  const std::string longLine(300, 'L');
  {
    sim::SessionLog log;
    ASSERT_TRUE(log.Open(path_, 100));
    log.Received("Axis1:SB1?");
    log.Received(longLine);
    log.Sent("64");
  }
  EXPECT_TRUE(std::regex_match(ReadFileText(older_),
                               std::regex(Note(100) + "\n" + kStamp + "< " + longLine + "\n")))
      << ReadFileText(older_);
  EXPECT_TRUE(
      std::regex_match(ReadFileText(path_), std::regex(Note(100) + "\n" + kStamp + "> 64\n")))
      << ReadFileText(path_);
}

TEST_F(SessionLogTest, BeginsTheFileAnewWhenTheOlderOneCannotBeReplaced) {
  // A folder that is not empty stands where the older file would go: no rename replaces it.
  fs::create_directory(older_);
  std::ofstream(older_ + "/keep") << "kept\n";
  {
    sim::SessionLog log;
    ASSERT_TRUE(log.Open(path_, 600));
    for (int i = 0; i < 200; ++i) log.Received(NumberedLine(i));
  }
  EXPECT_LE(fs::file_size(path_), 600u);
  const std::vector<std::string> lines = Lines(path_);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(std::regex_match(
      lines.front(),
      std::regex(kStamp + "! log: begun anew, the earlier lines are lost \\(cannot rename to " +
                 Literal(older_) + ": [^)]+\\); the log turns over at 600 bytes")))
      << lines.front();
  EXPECT_EQ(Unstamped(lines.back()), "< " + NumberedLine(199));
  EXPECT_EQ(ReadFileText(older_ + "/keep"), "kept\n");
}

}  // namespace
