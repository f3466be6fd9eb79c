// The status and position decisions on exchanges held in memory: which lines go out in
// which order, what each outcome of an exchange leads to, and the text or count that
// results.
#include "status_decision.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "display_cases.h"
#include "position_reading.h"

namespace {

using test_support::StatusLines;

// A controller in memory: answers the n-th line with the n-th reply, none past the last;
// a send can be made to fail, and the reply to a failed send is then missing too, as on a
// device that has gone.
class Controller {
 public:
  explicit Controller(std::vector<std::string> replies, int failedSend = 0)
      : replies_(std::move(replies)), failedSend_(failedSend) {}

  exchange::Send Send() {
    return [this](const std::string& line) {
      EXPECT_FALSE(awaiting_) << "\"" << line << "\" sent before the reply to the line before";
      lines_.push_back(line);
      awaiting_ = true;
      return static_cast<int>(lines_.size()) != failedSend_;
    };
  }

  exchange::Receive Receive() {
    return [this](std::string& reply) {
      EXPECT_TRUE(awaiting_) << "a reply read without its query";
      awaiting_ = false;
      reply.clear();
      const std::size_t index = lines_.size() - 1;
      if (static_cast<int>(lines_.size()) == failedSend_ || index >= replies_.size()) return false;
      reply = replies_[index];
      return true;
    };
  }

  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> replies_;
  int failedSend_;
  std::vector<std::string> lines_;
  bool awaiting_ = false;
};

std::optional<std::string> Text(const char* text) {
  return text == nullptr ? std::nullopt : std::optional<std::string>(text);
}

class StatusDecision : public testing::TestWithParam<test_support::StatusCase> {};

TEST_P(StatusDecision, AsksOnlyWhatItNeedsInOrderAndGivesTheText) {
  const test_support::StatusCase& c = GetParam();
  Controller controller(c.replies);
  EXPECT_EQ(status_decision::DecideStatus(2, controller.Send(), controller.Receive()),
            Text(c.text));
  EXPECT_EQ(controller.Lines(), StatusLines(2, c.replies.size()));
}

INSTANTIATE_TEST_SUITE_P(Registers, StatusDecision, testing::ValuesIn(test_support::StatusCases()),
                         test_support::CaseName());

struct FailureCase {
  const char* name;
  std::vector<std::string> replies;  // what comes before the failure
  int failedSend;                    // 1 to 3: the send of that query fails; 0: none
  std::size_t queries;
  const char* text;
};

class StatusFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(StatusFailure, EndsTheDecisionWithItsText) {
  const FailureCase& c = GetParam();
  Controller controller(c.replies, c.failedSend);
  EXPECT_EQ(status_decision::DecideStatus(5, controller.Send(), controller.Receive()),
            Text(c.text));
  EXPECT_EQ(controller.Lines(), StatusLines(5, c.queries));
}

INSTANTIATE_TEST_SUITE_P(
    Exchanges, StatusFailure,
    testing::Values(FailureCase{"SB3NotSent", {}, 1, 1, "Transmission error has occurred."},
                    FailureCase{"SB1NotSent", {"1"}, 2, 2, "Trasmission error has occurred."},
                    FailureCase{"SB2NotSent", {"1", "2"}, 3, 3, "Transmission error has occurred."},
                    FailureCase{"SB3NoReply", {}, 0, 1, "Receiving error has occurred."},
                    FailureCase{"SB1NoReply", {"1"}, 0, 2, "Receiving error has occurred."},
                    FailureCase{"SB2NoReply", {"1", "4"}, 0, 3, "Receiving error has occurred."}),
    test_support::CaseName());

class PositionReading : public testing::TestWithParam<test_support::PositionCase> {};

TEST_P(PositionReading, AsksThePositionAndReadsTheCount) {
  const test_support::PositionCase& c = GetParam();
  Controller controller(c.reply ? std::vector<std::string>{*c.reply} : std::vector<std::string>{});
  EXPECT_EQ(position_reading::ReadPosition(6, controller.Send(), controller.Receive()), c.value);
  EXPECT_EQ(controller.Lines(), std::vector<std::string>{"Axis6:Position?"});
}

INSTANTIATE_TEST_SUITE_P(Replies, PositionReading, testing::ValuesIn(test_support::PositionCases()),
                         test_support::CaseName());

// A query that did not go out is still followed by the reading of its reply, and a reply
// that comes all the same (one that came late to an earlier query) is what is read.
TEST(PositionReadingNotSent, StillReadsAReply) {
  Controller gone({}, 1);
  EXPECT_EQ(position_reading::ReadPosition(1, gone.Send(), gone.Receive()), 0);
  EXPECT_EQ(gone.Lines(), std::vector<std::string>{"Axis1:Position?"});

  bool sent = false;
  bool read = false;
  const std::int32_t position = position_reading::ReadPosition(
      3,
      [&sent](const std::string&) {
        sent = true;
        return false;
      },
      [&read](std::string& reply) {
        read = true;
        reply = "42";
        return true;
      });
  EXPECT_TRUE(sent);
  EXPECT_TRUE(read);
  EXPECT_EQ(position, 42);
}

}  // namespace
