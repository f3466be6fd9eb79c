// The command line: each wrong one refused with status 2 and one line saying what is wrong,
// before any controller is looked for; the help of the command and of each subcommand; the
// version.
#include <gtest/gtest.h>

#include "case_name.h"
#include "cli_fixture.h"

namespace k450_cli_test {
namespace {

using test_support::PrintTo;

// One wrong command line. `says` may be just the part that tells this error from others, such as
// the refused value in quotes.
struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  std::string says;  // what the one line must hold
};

// Uses a private root without a simulator, unlike the tests built on CliTest.
class UsageError : public test_support::PrivateRootTestWithParam<UsageCase> {};

TEST_P(UsageError, IsRefusedWithStatusTwoAndOneLine) {
  // No controller on this root: a usage error must be found before the controller is.
  const CommandResult result = RunK450(GetParam().args, root_.Path());
  // On a root without a controller, a command that went on to open one would end with status 4.
  // Status 2 therefore also shows that the arguments were checked first.
  EXPECT_EQ(result.status, 2) << Describe(result);
  EXPECT_TRUE(OneLine(result.err)) << Describe(result);
  EXPECT_NE(result.err.find(GetParam().says), std::string::npos) << Describe(result);
  // The closing quote belongs to the text: the line names the help command to run, in quotes.
  EXPECT_NE(result.err.find("--help'"), std::string::npos) << Describe(result);
  EXPECT_EQ(result.out, "");
}

// Number cases sit just outside their ranges: 100000000 is one above the greatest PULSES,
// 2147483648 one above the greatest 32-bit integer, 86401 one second above a day, and methods 0
// and 13 lie either side of 1 to 12. "12abc", "1e3" and " 100" are texts that a lenient parser
// would accept in part or in full. Values such as -100000000 and -1 begin with a dash and must
// still be read as values, not as unknown options.
const UsageCase kUsageCases[] = {
    {"no_command", {}, "k450: give a COMMAND"},
    {"unknown_command", {"fly"}, "unknown command 'fly'"},
    {"axis_letter",
     {"status", "X", "Q"},
     "k450 status: AXIS must be X, Y, Z, U, V, W or 1 to 6, not 'Q'"},
    {"axis_seven", {"status", "7"}, "not '7'"},
    {"axis_zero", {"position", "0"}, "not '0'"},
    {"axis_word", {"move", "XY", "5"}, "not 'XY'"},
    {"unknown_option", {"status", "--jsn"}, "unknown option --jsn"},
    {"single_dash_option", {"status", "-j"}, "unknown option -j"},
    {"identity_argument", {"identity", "X"}, "k450 identity: it takes no arguments"},
    {"stop_argument", {"stop", "now"}, "k450 stop: it takes no arguments"},
    {"term_argument", {"term", "x"}, "k450 term: it takes no arguments"},
    {"position_no_axis", {"position"}, "give one AXIS"},
    {"position_set_fraction", {"position", "X", "--set", "1.5"}, "--set must be a whole number"},
    {"position_set_beyond", {"position", "X", "--set", "2147483648"}, "not '2147483648'"},
    {"position_set_missing", {"position", "X", "--set"}, "--set needs a value"},
    {"move_no_pulses", {"move", "X"}, "give AXIS and PULSES"},
    {"move_too_many", {"move", "X", "5", "6"}, "give AXIS and PULSES"},
    {"move_beyond",
     {"move", "X", "100000000"},
     "PULSES must be a whole number from -99999999 to 99999999"},
    {"move_below", {"move", "X", "-100000000"}, "not '-100000000'"},
    {"move_letters", {"move", "X", "12abc"}, "not '12abc'"},
    {"move_exponent", {"move", "X", "1e3"}, "not '1e3'"},
    {"move_initial_zero",
     {"move", "X", "5", "--initial", "0"},
     "--initial must be a whole number from 1 to 9999"},
    {"move_rate_high",
     {"move", "X", "5", "--rate", "10000"},
     "--rate must be a whole number from 1 to 9999"},
    {"move_speed_high",
     {"move", "X", "5", "--speed", "1000000"},
     "--speed must be a whole number from 1 to 999999"},
    {"move_speed_blank", {"move", "X", "5", "--speed= 100"}, "not ' 100'"},
    {"move_timeout_zero",
     {"move", "X", "5", "--timeout", "0"},
     "--timeout must be a number of seconds above 0"},
    {"move_timeout_negative", {"move", "X", "5", "--timeout", "-1"}, "not '-1'"},
    {"move_flag_value", {"move", "X", "5", "--no-wait=yes"}, "--no-wait takes no value"},
    {"move_twice", {"move", "X", "5", "--to", "--to"}, "--to given twice"},
    {"home_method_high", {"home", "X", "--method", "13"}, "--method must be 1 to 12"},
    {"home_method_zero", {"home", "X", "--method", "0"}, "not '0'"},
    {"home_two_axes", {"home", "X", "Y"}, "give one AXIS"},
    {"jog_direction",
     {"jog", "X", "up", "--for", "1"},
     "the direction must be cw or ccw, not 'up'"},
    {"jog_no_time", {"jog", "X", "cw"}, "give --for SECONDS"},
    {"jog_time_zero",
     {"jog", "X", "cw", "--for", "0"},
     "--for must be a number of seconds above 0"},
    {"jog_time_long", {"jog", "X", "cw", "--for", "86401"}, "not '86401'"},
    {"watch_two_axes", {"watch", "X", "Y"}, "give at most one AXIS"},
    {"send_no_line", {"send"}, "give the LINE as one argument"},
    {"query_two_words", {"query", "Axis1:SB1?", "extra"}, "give the LINE as one argument"},
};

INSTANTIATE_TEST_SUITE_P(Cases, UsageError, testing::ValuesIn(kUsageCases),
                         test_support::CaseName());

// The parameter is the name of a subcommand.
class Help : public test_support::PrivateRootTestWithParam<const char*> {};

TEST_P(Help, OfEachCommandComesWithStatusZero) {
  // Made a std::string so that it can be joined to the expected text below.
  const std::string name = GetParam();
  const CommandResult result = RunK450({name, "--help"}, root_.Path());
  EXPECT_EQ(result.status, 0) << Describe(result);
  // rfind with a start of 0 can match only at the very beginning, so this asks whether the output
  // starts with the usage line for this subcommand.
  EXPECT_EQ(result.out.rfind("Usage: k450 " + name, 0), 0u) << result.out;
  EXPECT_EQ(result.err, "");
  // "k450 help NAME" must print the same text as "k450 NAME --help", so one is checked for content
  // and the other against it.
  const CommandResult same = RunK450({"help", name}, root_.Path());
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, result.out);
}

// The same eleven names stand in the test of the general help below. A new subcommand has to be
// added in both places to be covered by both.
INSTANTIATE_TEST_SUITE_P(Commands, Help,
                         testing::Values("identity", "status", "position", "move", "home", "jog",
                                         "stop", "watch", "send", "query", "term"));

TEST(CommandHelp, ListsEveryCommandAndEveryExitStatus) {
  // The root lives until the test returns. No simulator is started on it, so the help has to work
  // without a controller.
  test_support::PrivateRoot root;
  const CommandResult result = RunK450({"--help"}, root.Path());
  EXPECT_EQ(result.status, 0) << Describe(result);
  for (const char* command : {"identity", "status", "position", "move", "home", "jog", "stop",
                              "watch", "send", "query", "term"}) {
    // The line break, two blanks and the blank after the name tie the match to a row of the
    // command list. A plain search for "stop" or "move" would also be met by a word in a sentence.
    EXPECT_NE(result.out.find("\n  " + std::string(command) + " "), std::string::npos) << command;
  }
  // The numbers are set flush right, so one digit has four blanks before it and three digits have
  // two. The texts are just the beginnings of the descriptions, which leaves the rest of the
  // wording free.
  for (const char* status :
       {"    0  success", "    2  a usage error", "    3  STGLINK", "    4  no controller",
        "    5  the controller is in use", "    6  no reply", "    7  a move ended on a limit",
        "    8  the controller did not start", "    9  a wait timed out", "  130  Ctrl+C",
        "  143  SIGTERM"}) {
    // EXPECT rather than ASSERT, so one run names each status that is absent.
    EXPECT_NE(result.out.find(status), std::string::npos) << status;
  }
}

TEST(CommandVersion, NamesTheCommandAndTheLibrary) {
  test_support::PrivateRoot root;
  const CommandResult result = RunK450({"--version"}, root.Path());
  EXPECT_EQ(result.status, 0) << Describe(result);
  // K450_VERSION is joined to the literals beside it when compiled, so it must be defined as a
  // string literal. The command's version is compared exactly, while the match stops after
  // "(libk450 " and leaves the library's own version open.
  EXPECT_EQ(result.out.rfind("k450 " K450_VERSION " (libk450 ", 0), 0u) << result.out;
}

}  // namespace
}  // namespace k450_cli_test
