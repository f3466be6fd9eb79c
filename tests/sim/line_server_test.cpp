// Bytes in, reply bytes out: the framing of the controller's answers, and the log of
// what was received, sent and refused.
#include "line_server.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "fake_clock.h"
#include "file_text.h"
#include "sim_process.h"

namespace {

class LineServerTest : public testing::Test {
 protected:
  // ASSERT macros need a function that returns void, so a constructor has to use EXPECT.
  LineServerTest() { EXPECT_TRUE(log_.Open(root_.File("sim.log"))); }
  // The log with each entry's time stamp checked and taken off.
  std::string LogEntries() const {
    const std::regex stamp("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{6}Z (.*)");
    std::istringstream lines(test_support::ReadFileText(root_.File("sim.log")));
    std::string entries;
    for (std::string line; std::getline(lines, line);) {
      std::smatch match;
      // A line without a valid stamp is kept and marked, so that comparisons of the entries fail
      // visibly.
      entries += std::regex_match(line, match, stamp) ? match[1].str() : "(no time stamp) " + line;
      entries += '\n';
    }
    return entries;
  }

  // The order of declaration matters: the controller needs the clock, and the server needs the
  // controller and the log. They are destroyed in reverse.
  test_support::PrivateRoot root_;
  sim_test::FakeClock clock_;
  sim::Controller controller_{"VELTRA,K450,SIM,1.0", clock_};
  sim::SessionLog log_;
  sim::LineServer server_{controller_, log_};
};

TEST_F(LineServerTest, EachReplyEndsInOneCarriageReturn) {
  EXPECT_EQ(server_.Take("*IDN?\r"), "VELTRA,K450,SIM,1.0\r");
  EXPECT_EQ(server_.Take("Axis1:SB3?:Position?\r"), "1\r0\r");
}

TEST_F(LineServerTest, ALineSplitAcrossPiecesIsAnsweredWhenItEnds) {
  EXPECT_EQ(server_.Take("Axis3:Pos"), "");
  // This piece ends one line and begins the next. The first sets the position and answers nothing;
  // the second waits for its carriage return.
  EXPECT_EQ(server_.Take("ition 12\rAxis3:Position?"), "");
  EXPECT_EQ(server_.Take("\r"), "12\r");
}

TEST_F(LineServerTest, RefusedLinesGetNoReplyAndANoteInTheLog) {
  // The length is given because a plain literal would end at the NUL: 10 characters, the NUL and
  // the carriage return make 12.
  const std::string nul("Axis1:SB1?\0\r", 12);
  EXPECT_EQ(server_.Take("Axis7:SB1?\r" + nul + "MotionAll?\r"), "0\r");
  const std::string log = LogEntries();
  EXPECT_TRUE(std::regex_match(log, std::regex("< Axis7:SB1\\?\n! refused: [^\n]+\n"
                                               "< Axis1:SB1\\?\\\\x00\n! refused: [^\n]+\n"
                                               "< MotionAll\\?\n> 0\n")))
      << log;
}

TEST_F(LineServerTest, AnOverlongLineIsRefusedWholeEvenWhenItsStartReads) {
  // The text is 16 bytes and each round adds 11, so 371 rounds give 4097, one beyond 4096. The
  // final answer of 0 shows that not even the first command was carried out.
  std::string line = "Axis1:Position 7";
  while (line.size() <= sim::LineSplitter::kLongestLine) line += ":Position 7";
  EXPECT_EQ(server_.Take(line + "\rAxis1:Position?\r"), "0\r");
  EXPECT_NE(LogEntries().find("! refused: longer than 4096 bytes\n"), std::string::npos);
}

}  // namespace
