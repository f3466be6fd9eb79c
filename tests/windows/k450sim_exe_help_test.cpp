// k450sim.exe under Wine: its help is its own (Wine, the registry keys it writes, how it
// stops) with nothing of the Linux k450sim's, and it refuses a wrong option, a name that is
// no device name among them, with status 2.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "help_entries.h"
#include "k450sim_process.h"

namespace {

using test_support::PrintTo;
using wine_test::SimProcess;

// What k450sim.exe prints for --help, with line feeds for its line ends; `status` is its exit
// status.
std::string HelpOfK450simExe(long& status) {
  SimProcess sim({"--help"});
  std::string help;
  if (sim.Ready()) {
    help = sim.DevicePath() + "\n";
    for (std::size_t index = 1;; ++index) {
      const std::optional<std::string> line = sim.OutputLine(index);
      if (!line) break;
      help += *line + "\n";
    }
  }
  status = sim.Stop();
  return help;
}

TEST(K450simExeHelp, IsTheWineProgramsOwn) {
  long status = -1;
  const std::string help = HelpOfK450simExe(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(help.rfind("k450sim.exe: the simulated K450 under Wine, for Wine only.\n"
                       "Usage: wine k450sim.exe [OPTION]...\n",
                       0),
            0u)
      << help;
  for (const char* own :
       {"\\\\.\\pipe\\k450sim-NAME\\PIPE00",
        "\n  HKLM\\System\\CurrentControlSet\\Control\\DeviceClasses\\"
        "{5A641515-5AE1-4B07-9368-7E8661FF0F32}\\k450sim#NAME\n",
        "\n  HKLM\\System\\CurrentControlSet\\Enum\\ROOT\\K450SIM\\NAME\n", "Ctrl+C, Ctrl+Break",
        "  --stop-on-eof ", "k450sim.exe serves silent alone", "  --fault silent[,on=KINDS]"}) {
    EXPECT_NE(help.find(own), std::string::npos) << own;
  }
  for (const char* others : {"STGLINK_DEVICE_ROOT", "XDG_RUNTIME_DIR", "SIGINT", "SIGTERM",
                             "Usage: k450sim [", "    late[=MS] ", "    vanish[=MS] "}) {
    EXPECT_EQ(help.find(others), std::string::npos) << others;
  }
  EXPECT_EQ(test_support::OptionsAmiss(help, sim::Simulator::kWine), std::vector<std::string>());
  const std::vector<std::string> lines = test_support::HelpLines(help);
  const std::size_t fault = test_support::LineStarting(lines, "  --fault FAULT ");
  EXPECT_LT(fault, test_support::LineStarting(lines, "Faults on demand."));
  EXPECT_LT(test_support::LineStarting(lines, "Faults on demand."), lines.size());
}

struct WrongStart {
  const char* name;
  std::vector<std::string> args;
};

class K450simExeRefuses : public testing::TestWithParam<WrongStart> {};

TEST_P(K450simExeRefuses, WithStatusTwo) {
  SimProcess sim(GetParam().args);
  EXPECT_FALSE(sim.Ready()) << sim.DevicePath();
  EXPECT_EQ(sim.Stop(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    BadArguments, K450simExeRefuses,
    testing::Values(WrongStart{"UnknownOption", {"--speed", "9"}},
                    WrongStart{"MissingValue", {"--name"}},
                    // The names the discovery test tries are refused the same way.
                    WrongStart{"NameOfSixtyFiveCharacters", {"--name", std::string(65, 'K')}},
                    WrongStart{"FaultServedOnLinuxOnly", {"--fault", "late"}}),
    test_support::CaseName());

}  // namespace
