#include "line_splitter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"

namespace {

struct SplitCase {
  const char* name;
  std::vector<std::string> pieces;
  std::vector<std::string> lines;
  std::string pending;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class LineSplitterTest : public testing::TestWithParam<SplitCase> {};

TEST_P(LineSplitterTest, CutsAtCarriageReturns) {
  sim::LineSplitter splitter;
  std::vector<std::string> lines;
  for (const std::string& piece : GetParam().pieces) {
    for (std::string& line : splitter.Feed(piece)) lines.push_back(std::move(line));
  }
  EXPECT_EQ(lines, GetParam().lines);
  EXPECT_EQ(splitter.Pending(), GetParam().pending);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, LineSplitterTest,
    testing::Values(SplitCase{"OneLine", {"*IDN?\r"}, {"*IDN?"}, ""},
                    SplitCase{"TwoInOnePiece", {"A\rB\r"}, {"A", "B"}, ""},
                    SplitCase{"SplitAcrossPieces", {"*ID", "N", "?\rAx"}, {"*IDN?"}, "Ax"},
                    SplitCase{"LineFeedsDropped", {"\nA\r\nB\r\n"}, {"A", "B"}, ""},
                    SplitCase{"EmptyLine", {"\r"}, {""}, ""},
                    SplitCase{"NoEndYet", {"abc"}, {}, "abc"}),
    test_support::CaseName());

TEST(LineSplitter, ALineBeyondTheLongestIsCutNotGrown) {
  sim::LineSplitter splitter;
  const std::string flood(sim::LineSplitter::kLongestLine * 3, 'x');
  EXPECT_TRUE(splitter.Feed(flood).empty());
  EXPECT_EQ(splitter.Pending().size(), sim::LineSplitter::kLongestLine);
  const auto lines = splitter.Feed("\r*IDN?\r");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "*IDN?");
}

}  // namespace
