/*
 * Checks how a byte stream, fed in pieces of any size, is cut into lines at carriage returns. Each
 * Feed returns the lines completed by that piece, and Pending shows what is held for the next one.
 * The table covers ordinary streams by comparing both results after the last piece. Two further
 * tests cover the longest line, where the text is cut and marked but the stream goes on.
 */
#include "line_splitter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"

namespace sim {
// Stands in the namespace of ReceivedLine so that GoogleTest finds it by argument-dependent lookup
// when a comparison fails.
void PrintTo(const ReceivedLine& line, std::ostream* os) {
  *os << testing::PrintToString(line.text) << (line.tooLong ? " (too long)" : "");
}
}  // namespace sim

namespace {

using sim::ReceivedLine;
using test_support::PrintTo;

struct SplitCase {
  const char* name;
  std::vector<std::string> pieces;
  std::vector<ReceivedLine> lines;
  // What is left after the last carriage return, such as "Ax" when the stream ends in "?\rAx".
  std::string pending;
};

class LineSplitterTest : public testing::TestWithParam<SplitCase> {};

TEST_P(LineSplitterTest, CutsAtCarriageReturns) {
  sim::LineSplitter splitter;
  std::vector<ReceivedLine> lines;
  for (const std::string& piece : GetParam().pieces) {
    for (ReceivedLine& line : splitter.Feed(piece)) lines.push_back(std::move(line));
  }
  EXPECT_EQ(lines, GetParam().lines);
  EXPECT_EQ(splitter.Pending(), GetParam().pending);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, LineSplitterTest,
    testing::Values(SplitCase{"OneLine", {"*IDN?\r"}, {{"*IDN?"}}, ""},
                    SplitCase{"TwoInOnePiece", {"A\rB\r"}, {{"A"}, {"B"}}, ""},
                    SplitCase{"SplitAcrossPieces", {"*ID", "N", "?\rAx"}, {{"*IDN?"}}, "Ax"},
                    SplitCase{"LineFeedsDropped", {"\nA\r\nB\r\n"}, {{"A"}, {"B"}}, ""},
                    SplitCase{"EmptyLine", {"\r"}, {{""}}, ""},
                    SplitCase{
                        "NulBytesKept", {std::string("A\0B\r", 4)}, {{std::string("A\0B", 3)}}, ""},
                    SplitCase{"NoEndYet", {"abc"}, {}, "abc"}),
    test_support::CaseName());

TEST(LineSplitter, ALineBeyondTheLongestIsCutAndMarkedNotGrown) {
  sim::LineSplitter splitter;
  const std::string flood(sim::LineSplitter::kLongestLine * 3, 'x');
  // No carriage return has come, so no line is complete. The pending text stops at the longest
  // length although three times as much was fed.
  EXPECT_TRUE(splitter.Feed(flood).empty());
  EXPECT_EQ(splitter.Pending().size(), sim::LineSplitter::kLongestLine);
  const auto lines = splitter.Feed("\r*IDN?\r");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].tooLong);
  EXPECT_EQ(lines[0].text.size(), sim::LineSplitter::kLongestLine);
  // The mark belongs to one line only: the line after the flood comes out whole and unmarked.
  EXPECT_EQ(lines[1], (ReceivedLine{"*IDN?", false}));
}

TEST(LineSplitter, ALineOfExactlyTheLongestIsWhole) {
  sim::LineSplitter splitter;
  // The carriage return does not count towards the length, so this line lies exactly on the limit
  // and is still accepted.
  const auto lines = splitter.Feed(std::string(sim::LineSplitter::kLongestLine, 'x') + "\r");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FALSE(lines[0].tooLong);
}

}  // namespace
