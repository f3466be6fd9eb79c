// The bad arguments of each call: refused with their own result and a detail that names
// them, and no command line sent for them; and every call on a handle that is not open.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "case_name.h"
#include "library_test.h"

namespace k450_test {
namespace {

using Call = std::function<std::int32_t(std::int32_t handle)>;

// One refused call: BadArgumentTest passes `call` the handle of an open session, then checks the
// returned code against `result` and looks for `inDetail` inside the last detail. Cases for calls
// that take no handle, such as k450_version, ignore the parameter.
struct ArgumentCase {
  const char* name;
  Call call;
  std::int32_t result;
  // A fragment, not the whole message, so the wording around it may change. It must still tell the
  // bad argument from the others of the same call, as "axis 0" or "rate" does.
  const char* inDetail;
};

using test_support::PrintTo;

// Shared by the cases below; at namespace scope the lambdas can use it without a capture. The
// refusals rest on the size a case passes, such as 3 or 0, not on the array's real length.
char buffer[K450_TEXT_SIZE];
// A valid place for any out argument that is not the one under test. No test here reads it back,
// so one call may receive its address several times.
std::int32_t value;
// NaN compares false with every number, so a check written as `timeout < 0` would let it through.
// That is why it has a case apart from the negative timeouts.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Takes the session and its helpers from LibraryTest and one ArgumentCase per test from the
// parameter interface, so a new refusal needs only a new entry in the list below.
class BadArgumentTest : public LibraryTest, public testing::WithParamInterface<ArgumentCase> {};

// Opens a session with axis 1 at 10, makes the bad call, then examines the code, the detail, the
// lines the simulator received and, last, the position read through the same handle.
TEST_P(BadArgumentTest, IsRefusedAndSendsNoCommand) {
  const ArgumentCase& tested = GetParam();
  // A fatal failure inside a helper ends only that helper, so the macro is needed to stop the test
  // before it uses a handle that was not opened. The starting position 10 is also relied on by
  // cases below: it sets the reply length in QueryReplySmall and the distance in MoveToTooFar.
  ASSERT_NO_FATAL_FAILURE(StartAndOpen({"--position", "1:10"}));
  EXPECT_EQ(tested.call(handle_), tested.result) << LastDetail();
  EXPECT_NE(LastDetail().find(tested.inDetail), std::string::npos) << LastDetail();
  // Queries are allowed: opening sends "*IDN?", and the length of a query's reply is known only
  // once the line has been sent. Whatever does not end in '?', such as "Stop 0", counts as a
  // command.
  for (const std::string& line : Received()) {
    // The empty check comes first because back() on an empty string is undefined; an empty line
    // fails the test too.
    EXPECT_TRUE(!line.empty() && line.back() == '?') << "a command went out: " << line;
  }
  // The session is as good as before.
  EXPECT_EQ(Position(1), 10);
}

// Sizes named in a K450_E_BUFFER detail include the terminating NUL: axis 1 stands at 10, so the
// reply "10" needs 3 bytes and an offer of 2 is refused. A size of 0 is K450_E_ARGUMENT instead.
// MoveToTooFar is judged by distance: from 10 to 100000010 is 100000000 steps, the same figure
// MoveByTooFarCW is refused for, and the detail must hold that distance, not the target. With two
// bad values, rate -3 and speed -4, the rate is the one named.
INSTANTIATE_TEST_SUITE_P(
    Calls, BadArgumentTest,
    testing::Values(
        ArgumentCase{"OpenNull", [](std::int32_t) { return k450_open(nullptr); }, K450_E_ARGUMENT,
                     "handle"},
        ArgumentCase{"VersionNull", [](std::int32_t) { return k450_version(nullptr, 10); },
                     K450_E_ARGUMENT, "NULL"},
        ArgumentCase{"VersionSmall", [](std::int32_t) { return k450_version(buffer, 3); },
                     K450_E_BUFFER, "6 bytes"},
        ArgumentCase{"VersionNoRoom", [](std::int32_t) { return k450_version(buffer, 0); },
                     K450_E_ARGUMENT, "size"},
        ArgumentCase{"ResultTextSmall",
                     [](std::int32_t) { return k450_result_text(K450_OK, buffer, 7); },
                     K450_E_BUFFER, "8 bytes"},
        ArgumentCase{"IdentitySmall", [](std::int32_t h) { return k450_identity(h, buffer, 5); },
                     K450_E_BUFFER, "20 bytes"},
        ArgumentCase{"IdentityNull", [](std::int32_t h) { return k450_identity(h, nullptr, 50); },
                     K450_E_ARGUMENT, "NULL"},
        ArgumentCase{"SendNull", [](std::int32_t h) { return k450_send(h, nullptr); },
                     K450_E_ARGUMENT, "line"},
        ArgumentCase{"SendTwoLines",
                     [](std::int32_t h) { return k450_send(h, "Stop 0\rAxis1:Position 5"); },
                     K450_E_ARGUMENT, "carriage return"},
        ArgumentCase{"QueryNullLine",
                     [](std::int32_t h) { return k450_query(h, nullptr, buffer, 10); },
                     K450_E_ARGUMENT, "line"},
        ArgumentCase{"QueryNullReply",
                     [](std::int32_t h) { return k450_query(h, "MotionAll?", nullptr, 10); },
                     K450_E_ARGUMENT, "NULL"},
        ArgumentCase{"QueryReplySmall",
                     [](std::int32_t h) { return k450_query(h, "Axis1:Position?", buffer, 2); },
                     K450_E_BUFFER, "3 bytes"},
        ArgumentCase{"QueryTwoLines",
                     [](std::int32_t h) { return k450_query(h, "MotionAll?\rStop 0", buffer, 9); },
                     K450_E_ARGUMENT, "carriage return"},
        ArgumentCase{"StatusAxis0",
                     [](std::int32_t h) {
                       // The axis is what must be named here, not the null out pointers;
                       // StatusTextSmall passes null for the four numbers as well and is refused
                       // only for its buffer.
                       return k450_status(h, 0, &value, nullptr, nullptr, nullptr, nullptr, 0);
                     },
                     K450_E_ARGUMENT, "axis 0"},
        ArgumentCase{"StatusTextNoRoom",
                     [](std::int32_t h) {
                       // A text buffer is given but with no room at all, which is a bad argument
                       // rather than a buffer that is too small. Compare the next case, where 4
                       // bytes give K450_E_BUFFER.
                       return k450_status(h, 1, nullptr, nullptr, nullptr, nullptr, buffer, 0);
                     },
                     K450_E_ARGUMENT, "size"},
        ArgumentCase{"StatusTextSmall",
                     [](std::int32_t h) {
                       // One byte short: the detail asks for 5, so a text of four characters would
                       // fit without its NUL. The refusal shows that the terminator is counted.
                       return k450_status(h, 1, nullptr, nullptr, nullptr, nullptr, buffer, 4);
                     },
                     K450_E_BUFFER, "5 bytes"},
        ArgumentCase{"PositionAxis7", [](std::int32_t h) { return k450_position(h, 7, &value); },
                     K450_E_ARGUMENT, "axis 7"},
        ArgumentCase{"PositionNull", [](std::int32_t h) { return k450_position(h, 1, nullptr); },
                     K450_E_ARGUMENT, "position"},
        ArgumentCase{"SetPositionAxisNegative",
                     [](std::int32_t h) { return k450_set_position(h, -1, 0); }, K450_E_ARGUMENT,
                     "axis -1"},
        ArgumentCase{"ProfileInitial0",
                     [](std::int32_t h) { return k450_set_profile(h, 1, 0, 10, 1000); },
                     K450_E_ARGUMENT, "initial speed 0"},
        ArgumentCase{"ProfileInitial10000",
                     [](std::int32_t h) { return k450_set_profile(h, 1, 10000, 10, 1000); },
                     K450_E_ARGUMENT, "initial speed 10000"},
        ArgumentCase{"ProfileRate0",
                     [](std::int32_t h) { return k450_set_profile(h, 1, 100, 0, 1000); },
                     K450_E_ARGUMENT, "acceleration rate 0"},
        ArgumentCase{"ProfileRate10000",
                     [](std::int32_t h) { return k450_set_profile(h, 1, 100, 10000, 1000); },
                     K450_E_ARGUMENT, "acceleration rate 10000"},
        ArgumentCase{"ProfileSpeed0",
                     [](std::int32_t h) { return k450_set_profile(h, 1, 100, 10, 0); },
                     K450_E_ARGUMENT, "driving speed 0"},
        ArgumentCase{"ProfileSpeed1000000",
                     [](std::int32_t h) { return k450_set_profile(h, 1, 100, 10, 1000000); },
                     K450_E_ARGUMENT, "driving speed 1000000"},
        ArgumentCase{"ProfileRateAndSpeedNamesTheRate",
                     [](std::int32_t h) { return k450_set_profile(h, 1, 100, -3, -4); },
                     K450_E_ARGUMENT, "acceleration rate -3"},
        ArgumentCase{"ProfileAxis9",
                     [](std::int32_t h) { return k450_set_profile(h, 9, 100, 10, 1000); },
                     K450_E_ARGUMENT, "axis 9"},
        ArgumentCase{"ProfileOutNull",
                     [](std::int32_t h) { return k450_profile(h, 1, &value, nullptr, &value); },
                     K450_E_ARGUMENT, "rate"},
        ArgumentCase{"MoveByTooFarCW",
                     [](std::int32_t h) { return k450_move_by(h, 1, 100000000, 1, 5.0, nullptr); },
                     K450_E_ARGUMENT, "100000000"},
        ArgumentCase{"MoveByTooFarCCW",
                     [](std::int32_t h) { return k450_move_by(h, 1, -100000000, 0, 5.0, nullptr); },
                     K450_E_ARGUMENT, "-100000000"},
        ArgumentCase{"MoveByLowestInt",
                     [](std::int32_t h) {
                       // The lowest int32 has no positive counterpart: negating -2147483648
                       // overflows. A range check that takes the absolute value in 32 bits would
                       // go wrong here, and the detail must still print the number as given.
                       return k450_move_by(h, 1, std::numeric_limits<std::int32_t>::min(), 0, 5.0,
                                           nullptr);
                     },
                     K450_E_ARGUMENT, "-2147483648"},
        ArgumentCase{"MoveByNegativeTimeout",
                     [](std::int32_t h) { return k450_move_by(h, 1, 100, 1, -2.0, nullptr); },
                     K450_E_ARGUMENT, "timeout"},
        ArgumentCase{"MoveByNaNTimeout",
                     [](std::int32_t h) { return k450_move_by(h, 1, 100, 1, kNaN, nullptr); },
                     K450_E_ARGUMENT, "timeout"},
        ArgumentCase{"MoveToTooFar",
                     [](std::int32_t h) { return k450_move_to(h, 1, 100000010, 1, 5.0, nullptr); },
                     K450_E_ARGUMENT, "100000000"},
        ArgumentCase{"MoveToAxis0",
                     [](std::int32_t h) { return k450_move_to(h, 0, 5, 1, 5.0, nullptr); },
                     K450_E_ARGUMENT, "axis 0"},
        ArgumentCase{"HomeMethod0",
                     [](std::int32_t h) { return k450_home(h, 1, 0, 1, 5.0, nullptr); },
                     K450_E_ARGUMENT, "method 0"},
        ArgumentCase{"HomeMethod13",
                     [](std::int32_t h) { return k450_home(h, 1, 13, 1, 5.0, nullptr); },
                     K450_E_ARGUMENT, "method 13"},
        ArgumentCase{"HomeBadTimeout",
                     [](std::int32_t h) { return k450_home(h, 1, 1, 1, -0.5, nullptr); },
                     K450_E_ARGUMENT, "timeout"},
        ArgumentCase{"JogDirection0", [](std::int32_t h) { return k450_jog(h, 1, 0); },
                     K450_E_ARGUMENT, "direction 0"},
        ArgumentCase{"JogDirection2", [](std::int32_t h) { return k450_jog(h, 1, 2); },
                     K450_E_ARGUMENT, "direction 2"},
        ArgumentCase{"JogAxis7", [](std::int32_t h) { return k450_jog(h, 7, K450_CW); },
                     K450_E_ARGUMENT, "axis 7"},
        ArgumentCase{"AxisMovingNull",
                     [](std::int32_t h) { return k450_axis_moving(h, 1, nullptr); },
                     K450_E_ARGUMENT, "moving"},
        ArgumentCase{"AnyMovingNull", [](std::int32_t h) { return k450_any_moving(h, nullptr); },
                     K450_E_ARGUMENT, "moving"},
        ArgumentCase{"WaitBadTimeout",
                     [](std::int32_t h) { return k450_wait(h, 1, -7.0, nullptr); }, K450_E_ARGUMENT,
                     "timeout"},
        ArgumentCase{"WaitAxis0", [](std::int32_t h) { return k450_wait(h, 0, 1.0, nullptr); },
                     K450_E_ARGUMENT, "axis 0"},
        ArgumentCase{"WaitPollNull",
                     [](std::int32_t h) { return k450_wait_poll(h, 1, nullptr, nullptr); },
                     K450_E_ARGUMENT, "done"}),
    test_support::CaseName());

// Every call with a handle that is not open: never opened, 0, negative.
struct HandleCase {
  // Names the library call in the list below, one entry for each call tried.
  const char* name;
  // Has no expected result beside it, since all the cases share K450_E_NOT_OPEN. The test runs it
  // once per bad handle, four times in all, so it must not depend on an earlier run.
  std::function<std::int32_t(std::int32_t)> call;
};

// Keeps a real session open during the bad calls, so a refusal comes from the handle's number and
// not from there being no session at all.
class NotOpenTest : public LibraryTest, public testing::WithParamInterface<HandleCase> {};

// Tries one call with four bad handles in a single session, then checks that the simulator heard
// nothing of them.
TEST_P(NotOpenTest, GivesNotOpen) {
  ASSERT_NO_FATAL_FAILURE(StartAndOpen());
  // handle_ + 1 is the near miss: a number next to the open one, which this test has not been
  // given by any open.
  for (const std::int32_t bad : {0, -1, handle_ + 1, std::numeric_limits<std::int32_t>::max()}) {
    // Expectations, not assertions, so one wrongly accepted handle does not hide the results for
    // the others.
    EXPECT_EQ(GetParam().call(bad), K450_E_NOT_OPEN) << "handle " << bad;
    // The detail must carry the number as passed, sign included, for example "handle -1" or
    // "handle 2147483647".
    EXPECT_NE(LastDetail().find("handle " + std::to_string(bad)), std::string::npos)
        << LastDetail();
  }
  // Stricter than the argument test: the whole list is compared, so even a query fails it. The one
  // line expected is the identity query from opening the session.
  EXPECT_EQ(Received(), std::vector<std::string>{"*IDN?"});
}

// The other arguments are ones the calls should have no quarrel with, such as axis 1 and a timeout
// of 1.0, leaving the handle as the only reason to refuse. Calls without a handle, k450_open and
// k450_version among them, have no place here.
INSTANTIATE_TEST_SUITE_P(
    Calls, NotOpenTest,
    testing::Values(
        HandleCase{"Close", [](std::int32_t h) { return k450_close(h); }},
        HandleCase{"Identity", [](std::int32_t h) { return k450_identity(h, buffer, 10); }},
        HandleCase{"Send", [](std::int32_t h) { return k450_send(h, "Stop 0"); }},
        HandleCase{"Query", [](std::int32_t h) { return k450_query(h, "MotionAll?", buffer, 10); }},
        HandleCase{"Status",
                   [](std::int32_t h) {
                     // All four numbers may share one address because the test looks only at the
                     // result and the detail.
                     return k450_status(h, 1, &value, &value, &value, &value, buffer, 10);
                   }},
        HandleCase{"Position", [](std::int32_t h) { return k450_position(h, 1, &value); }},
        HandleCase{"SetPosition", [](std::int32_t h) { return k450_set_position(h, 1, 0); }},
        HandleCase{"SetProfile",
                   [](std::int32_t h) { return k450_set_profile(h, 1, 100, 10, 1000); }},
        HandleCase{"Profile",
                   [](std::int32_t h) { return k450_profile(h, 1, &value, &value, &value); }},
        HandleCase{"MoveBy", [](std::int32_t h) { return k450_move_by(h, 1, 10, 1, 1.0, &value); }},
        HandleCase{"MoveTo", [](std::int32_t h) { return k450_move_to(h, 1, 10, 1, 1.0, &value); }},
        HandleCase{"Home", [](std::int32_t h) { return k450_home(h, 1, 1, 1, 1.0, &value); }},
        HandleCase{"Jog", [](std::int32_t h) { return k450_jog(h, 1, K450_CW); }},
        HandleCase{"Stop", [](std::int32_t h) { return k450_stop(h); }},
        HandleCase{"AxisMoving", [](std::int32_t h) { return k450_axis_moving(h, 1, &value); }},
        HandleCase{"AnyMoving", [](std::int32_t h) { return k450_any_moving(h, &value); }},
        HandleCase{"Wait", [](std::int32_t h) { return k450_wait(h, 1, 1.0, &value); }},
        HandleCase{"WaitPoll", [](std::int32_t h) { return k450_wait_poll(h, 1, &value, &value); }},
        HandleCase{"Cancel", [](std::int32_t h) { return k450_cancel(h); }}),
    test_support::CaseName());

}  // namespace
}  // namespace k450_test
