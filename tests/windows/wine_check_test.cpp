// k450sim.exe runs under Wine alone: its check, given modules that are Wine's ntdll and
// modules that are not, and the real program under Wine, which runs.
#include "wine_check.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "case_name.h"
#include "k450sim_process.h"

namespace {

using test_support::PrintTo;

struct ModuleCase {
  std::string name;
  // The module handed to the check: this one loaded (nullptr: this program), or none.
  std::optional<const char*> module;
  bool wine;
};

HMODULE ModuleOf(const ModuleCase& tested) {
  return tested.module ? GetModuleHandleA(*tested.module) : nullptr;
}

// What the check writes to its error stream, and the status it gives.
struct Outcome {
  int status;
  std::string written;
};

Outcome Check(HMODULE module) {
  std::FILE* errors = std::tmpfile();
  EXPECT_NE(errors, nullptr);
  if (errors == nullptr) return {-1, {}};
  Outcome outcome{sim::RefuseOutsideWine(module, errors), {}};
  std::rewind(errors);
  char buffer[512];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, errors)) > 0;) {
    outcome.written.append(buffer, got);
  }
  std::fclose(errors);
  return outcome;
}

class WineCheck : public testing::TestWithParam<ModuleCase> {};

TEST_P(WineCheck, RunsWithWinesNtdllAndRefusesWithOneLineOtherwise) {
  if (GetParam().module && *GetParam().module != nullptr) {
    ASSERT_NE(ModuleOf(GetParam()), nullptr) << "no module " << *GetParam().module;
  }
  EXPECT_EQ(sim::IsWineNtdll(ModuleOf(GetParam())), GetParam().wine);
  const Outcome outcome = Check(ModuleOf(GetParam()));
  if (GetParam().wine) {
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.written, "");
    return;
  }
  EXPECT_NE(outcome.status, 0);
  EXPECT_EQ(outcome.written, sim::kNotUnderWine);
  EXPECT_EQ(std::count(outcome.written.begin(), outcome.written.end(), '\n'), 1);
  EXPECT_EQ(outcome.written.back(), '\n');
  EXPECT_NE(outcome.written.find("Wine only"), std::string::npos) << outcome.written;
}

INSTANTIATE_TEST_SUITE_P(Modules, WineCheck,
                         testing::Values(ModuleCase{"WinesNtdll", "ntdll.dll", true},
                                         // Loaded in every process, and without Wine's own exports.
                                         ModuleCase{"Kernel32", "kernel32.dll", false},
                                         ModuleCase{"ThisProgram", nullptr, false},
                                         ModuleCase{"NoModule", std::nullopt, false}),
                         test_support::CaseName());

// The real program takes the check's road that runs: under Wine it reads its options and
// does what they ask.
TEST(WineCheckProgram, K450simExeRunsUnderWine) {
  wine_test::SimProcess sim({"--help"});
  ASSERT_TRUE(sim.Ready()) << "k450sim.exe printed nothing";
  EXPECT_EQ(sim.DevicePath().rfind("k450sim.exe: the simulated K450 under Wine", 0), 0u)
      << sim.DevicePath();
  EXPECT_EQ(sim.Stop(), 0);
}

}  // namespace
