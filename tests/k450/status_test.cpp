// An axis's status through the library: the three registers, the flags they give and the
// panel's text for them, for each state the simulator can put an axis in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "library_test.h"

namespace k450_test {
namespace {

struct StatusCase {
  const char* name;
  std::vector<std::string> simArgs;  // for axis 2
  // Compared as a whole, so a flag too many fails as well as one missing.
  std::int32_t flags;
  const char* text;
};

using test_support::PrintTo;

class StatusTest : public LibraryTest, public testing::WithParamInterface<StatusCase> {};

TEST_P(StatusTest, GivesTheRegistersTheirFlagsAndThePanelsText) {
  const StatusCase& tested = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartAndOpen(tested.simArgs));
  // All start at -1, which no case expects as flags, so a value left unwritten shows.
  std::int32_t flags = -1, sb1 = -1, sb2 = -1, sb3 = -1;
  char text[K450_TEXT_SIZE] = {};
  ASSERT_EQ(k450_status(handle_, 2, &flags, &sb1, &sb2, &sb3, text, sizeof text), K450_OK)
      << LastDetail();
  EXPECT_EQ(flags, tested.flags);
  EXPECT_STREQ(text, tested.text);
  // The registers as the panel reads them, in the order SB3, SB1, SB2.
  std::vector<std::string> queries;
  for (const std::string& line : Received()) {
    // rfind with position 0 looks only at the start of the line, so this is a prefix test.
    if (line.rfind("Axis2:SB", 0) == 0) queries.push_back(line);
  }
  // Must stay ahead of the loop below, which sends the same three queries itself and would add
  // them to the log. The equality also shows that one k450_status call reads each register just
  // once.
  EXPECT_EQ(queries, (std::vector<std::string>{"Axis2:SB3?", "Axis2:SB1?", "Axis2:SB2?"}));
  char reply[K450_TEXT_SIZE] = {};
  // Asks for each register again by its raw query and compares the decimal text, so a mix-up
  // between the three outputs is found wherever their values differ. This works because the axis
  // is at rest and its registers do not change between the two reads.
  for (const auto& [query, value] :
       {std::pair{"Axis2:SB1?", sb1}, std::pair{"Axis2:SB2?", sb2}, std::pair{"Axis2:SB3?", sb3}}) {
    ASSERT_EQ(k450_query(handle_, query, reply, sizeof reply), K450_OK) << LastDetail();
    EXPECT_EQ(std::to_string(value), reply) << query;
  }
}

// An axis that cannot be selected gives no flags at all, whereas a disconnected one is still
// selectable. The texts are compared to the letter, including the full stop that some have and
// others lack.
INSTANTIATE_TEST_SUITE_P(
    States, StatusTest,
    testing::Values(StatusCase{"AtRest", {}, K450_STATUS_SELECTABLE, "Stop"},
                    StatusCase{"Unselectable",
                               {"--state", "2:unselectable"},
                               0,
                               "Axis selection is impossible"},
                    StatusCase{"Disconnected",
                               {"--state", "2:disconnected"},
                               K450_STATUS_SELECTABLE | K450_STATUS_DISCONNECTED,
                               "The stage has not been connected."},
                    StatusCase{"CWLimit",
                               {"--state", "2:cw-limit"},
                               K450_STATUS_SELECTABLE | K450_STATUS_CW_LIMIT,
                               "The CW limit has been detected."},
                    StatusCase{"CCWLimit",
                               {"--state", "2:ccw-limit"},
                               K450_STATUS_SELECTABLE | K450_STATUS_CCW_LIMIT,
                               "The CCW limit has been detected."},
                    StatusCase{"CWSoftwareLimit",
                               {"--state", "2:cw-soft-limit"},
                               K450_STATUS_SELECTABLE | K450_STATUS_CW_SOFT_LIMIT,
                               "The CW software limit has been detected."},
                    StatusCase{"CCWSoftwareLimit",
                               {"--state", "2:ccw-soft-limit"},
                               K450_STATUS_SELECTABLE | K450_STATUS_CCW_SOFT_LIMIT,
                               "The CCW software limit has been detected."}),
    test_support::CaseName());

using MovingStatusTest = LibraryTest;

TEST_F(MovingStatusTest, AMovingAxisAndAnOriginReturnShowSo) {
  // Axis 3 starts away from its origin, so that the return has a way to go and is still running
  // when its status is read.
  ASSERT_NO_FATAL_FAILURE(StartAndOpen({"--position", "3:5000"}));
  ASSERT_EQ(k450_jog(handle_, 2, K450_CW), K450_OK);
  // Axis 2 is jogging already, and this is accepted all the same: an axis under way does not keep
  // another from starting. The wait flag is 0, as a waited return would be over before the status
  // could be read.
  ASSERT_EQ(k450_home(handle_, 3, 1, 0, K450_TIMEOUT_DEFAULT, nullptr), K450_OK);
  std::int32_t flags = 0;
  char text[K450_TEXT_SIZE] = {};
  ASSERT_EQ(k450_status(handle_, 2, &flags, nullptr, nullptr, nullptr, text, sizeof text), K450_OK);
  EXPECT_EQ(flags, K450_STATUS_SELECTABLE | K450_STATUS_MOVING);
  EXPECT_STREQ(text, "Moving");
  ASSERT_EQ(k450_status(handle_, 3, &flags, nullptr, nullptr, nullptr, text, sizeof text), K450_OK);
  // An origin return sets the moving flag as well as its own, but the text names only the origin
  // return, so it takes precedence over "Moving".
  EXPECT_EQ(flags, K450_STATUS_SELECTABLE | K450_STATUS_MOVING | K450_STATUS_ORIGIN_RETURN);
  EXPECT_STREQ(text, "Origin detection");
  ASSERT_EQ(k450_stop(handle_), K450_OK);
}

}  // namespace
}  // namespace k450_test
