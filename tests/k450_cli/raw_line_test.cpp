// Raw lines: send and query, and the terminal driven through a pipe.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "cli_fixture.h"

namespace k450_cli_test {
namespace {

TEST_F(CliTest, SendGoesOutAsItStandsAndQueryPrintsTheReply) {
  // A position other than 0 shows that the reply comes from axis 2 as it was set up, not from a
  // default.
  StartSim({"--position", "2:42"});
  const CommandResult query = Run({"query", "Axis2:Position?"});
  EXPECT_EQ(query.status, 0) << Describe(query);
  EXPECT_EQ(query.out, "42\n");
  // The two blanks before -7 are deliberate: a command that parsed the line and wrote it anew
  // would likely send one.
  const CommandResult send = Run({"send", "Axis2:Position  -7"});
  EXPECT_EQ(send.status, 0) << Describe(send);
  EXPECT_EQ(send.out, "");
  // The line takes no reply: it is in the log once the simulator has read it.
  EXPECT_TRUE(AwaitReceived(LogPath(), [](const std::vector<std::string>& lines) {
    return CountOf(lines, "Axis2:Position  -7") > 0;
  }));
  // The wait above is content with one or more; this makes sure the line was not sent twice.
  EXPECT_EQ(CountOf(Received(), "Axis2:Position  -7"), 1u);
}

// The newline at the end of the text makes no extra empty line: "a\nb\n" gives two lines. Blank
// lines in the middle are kept, so they would show in the counts below.
std::vector<std::string> Lines(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(CliTest, TermSendsEachLineTimesEachQueryAndEndsAtExit) {
  StartSim({"--idn", "VELTRA,K450,T,1"});
  // The input mixes a CR LF ending, an empty line, a line without reply, three queries and a line
  // after exit. Only the three queries may print something.
  const CommandResult result =
      Run({"term"},
          "*IDN?\r\n\nAxis1:Position 250\nAxis1:Position?\nMotionAll?\nexit\nAxis1:Position 7\n");
  ASSERT_EQ(result.status, 0) << Describe(result);
  EXPECT_EQ(result.err, "");
  const std::vector<std::string> out = Lines(result.out);
  // Must be an ASSERT, as out[0] to out[2] are read below.
  ASSERT_EQ(out.size(), 3u) << result.out;
  // The time differs from run to run, so just its form is checked: the reply, four blanks, then
  // milliseconds with one decimal. regex_match must cover the whole line, so stray characters at
  // either end fail.
  EXPECT_TRUE(std::regex_match(out[0], std::regex(R"(VELTRA,K450,T,1    \(\d+\.\d ms\))")))
      << out[0];
  // The 250 was set by the line before the query, which shows that the lines go out in the order
  // typed.
  EXPECT_TRUE(std::regex_match(out[1], std::regex(R"(250    \(\d+\.\d ms\))"))) << out[1];
  EXPECT_TRUE(std::regex_match(out[2], std::regex(R"(0    \(\d+\.\d ms\))"))) << out[2];
  const std::vector<std::string> received = Received();
  EXPECT_EQ(CountOf(received, "Axis1:Position 250"), 1u);
  EXPECT_EQ(CountOf(received, "Axis1:Position 7"), 0u) << "a line after exit went out";
  EXPECT_EQ(CountOf(received, ""), 0u) << "an empty line went out";
}

TEST_F(CliTest, TermGoesOnAfterAQueryWithoutReplyAndEndsAtTheEndOfInput) {
  // The fault swallows one position query, so of two equal queries the first gets no reply and the
  // second does.
  StartSim({"--fault", "silent,on=position,times=1"});
  const CommandResult result = Run({"term"}, "Axis3:Position?\nAxis3:Position?\n");
  // A missing reply is reported on standard error but does not change the exit status: the end of
  // input ends the terminal with 0.
  EXPECT_EQ(result.status, 0) << Describe(result);
  EXPECT_TRUE(OneLine(result.err)) << Describe(result);
  EXPECT_NE(result.err.find("k450 term: no answer to 'Axis3:Position?'"), std::string::npos)
      << result.err;
  const std::vector<std::string> out = Lines(result.out);
  ASSERT_EQ(out.size(), 1u) << result.out;
  EXPECT_TRUE(std::regex_match(out[0], std::regex(R"(0    \(\d+\.\d ms\))"))) << out[0];
}

}  // namespace
}  // namespace k450_cli_test
