// The help text both simulators build: the options of the table, the faults a program
// serves, its own part around the shared one, and its layout.
#include "help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "case_name.h"
#include "faults.h"
#include "help_entries.h"
#include "help_layout.h"
#include "options.h"

namespace {

using sim::Fault;
using sim::Simulator;
using test_support::HelpLines;
using test_support::LineStarting;
using test_support::PrintTo;

// One simulator with the faults its help is built for. The Wine case serves a single fault, so it
// is the one that shows faults left out of the help.
struct ProgramCase {
  const char* name;
  Simulator simulator;
  std::vector<Fault> faults;
};

class HelpOfAProgram : public testing::TestWithParam<ProgramCase> {
 protected:
  // Each marker ends in a newline and so takes a line of its own, which lets the tests find by
  // line index where the program's parts landed.
  std::string Help() const {
    return sim::HelpText(
        {GetParam().simulator, "OPENING\n", GetParam().faults, "FAULT NOTE\n", "CLOSING\n"});
  }
};

TEST_P(HelpOfAProgram, HasAnEntryForEveryOptionItTakesAndNoneOther) {
  // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
  // the options concerned.
  EXPECT_EQ(test_support::OptionsAmiss(Help(), GetParam().simulator), std::vector<std::string>());
}

TEST_P(HelpOfAProgram, PutsItsOwnPartsAroundTheSharedOne) {
  const std::vector<std::string> lines = HelpLines(Help());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "OPENING");
  const std::size_t options = LineStarting(lines, "Options:");
  const std::size_t fault = LineStarting(lines, "  --fault FAULT ");
  // The full stop tells the section's heading from the mention in the --fault entry, which reads
  // "Faults on demand below".
  const std::size_t faults = LineStarting(lines, "Faults on demand.");
  const std::size_t note = LineStarting(lines, "FAULT NOTE");
  const std::size_t closing = LineStarting(lines, "CLOSING");
  const std::size_t status = LineStarting(lines, "Exit status:");
  EXPECT_LT(0u, options);
  EXPECT_LT(options, fault);
  // The --fault entry sends the reader on to the faults: they must come after it.
  std::string entry = lines.at(fault);
  // The option's own line is indented by two spaces and its wrapped text by six or more, so the
  // next option or a blank line ends the entry.
  for (std::size_t next = fault + 1; next < lines.size() && lines[next].rfind("      ", 0) == 0;
       ++next) {
    entry += lines[next];
  }
  // The wrapped lines were joined with their indents, which stand in for the line breaks.
  // Squeezing each run of spaces to one lets the phrase be found wherever the layout broke it.
  entry = std::regex_replace(entry, std::regex(" +"), " ");
  EXPECT_NE(entry.find("(see Faults on demand below)"), std::string::npos) << entry;
  EXPECT_LT(fault, faults);
  EXPECT_LT(faults, note);
  EXPECT_LT(note, closing);
  EXPECT_LT(closing, status);
  // An index below lines.size() means the line was found. As the indexes checked above must rise
  // strictly, this last bound also proves that none of those lines is missing.
  EXPECT_LT(status, lines.size());
}

// A longer line is a single word (a registry key, say), which is never broken.
TEST_P(HelpOfAProgram, KeepsItsLinesWithinTheWidth) {
  for (const std::string& line : HelpLines(Help())) {
    // The indent must not count as a gap between words, so the search for a space starts at the
    // first other character.
    const std::size_t text = line.find_first_not_of(' ');
    if (text != std::string::npos && line.find(' ', text) == std::string::npos) continue;
    EXPECT_LE(line.size(), sim::kHelpWidth) << line;
  }
}

// The head of `fault`'s entry ("late[=MS]"), from the help of that fault alone.
std::string FaultHead(Fault fault) {
  // With one fault asked for, index 2 holds the form of the option and index 3 the fault's entry.
  // In "    late[=MS] ..." the head starts at 4 and the next space is at 13, which gives 9
  // characters.
  const std::string line = HelpLines(sim::FaultsHelp(std::vector<Fault>{fault})).at(3);
  return line.substr(4, line.find(' ', 4) - 4);
}

TEST_P(HelpOfAProgram, ListsTheFaultsItServesAndNoOther) {
  const std::vector<std::string> lines = HelpLines(Help());
  const std::vector<Fault>& served = GetParam().faults;
  // Going through every fault, not just those served, catches both a served fault that is missing
  // and a listed one that is not served.
  for (const Fault fault : sim::kEveryFault) {
    const std::string head = FaultHead(fault);
    const bool listed = LineStarting(lines, "    " + head + " ") < lines.size();
    EXPECT_EQ(listed, std::find(served.begin(), served.end(), fault) != served.end()) << head;
  }
}

INSTANTIATE_TEST_SUITE_P(Help, HelpOfAProgram,
                         testing::Values(ProgramCase{"Linux",
                                                     Simulator::kLinux,
                                                     {std::begin(sim::kEveryFault),
                                                      std::end(sim::kEveryFault)}},
                                         ProgramCase{"Wine", Simulator::kWine, {Fault::kSilent}}),
                         test_support::CaseName());

// Every fault the help lists by name is one that --fault reads, with or without its value.
TEST(FaultsHelp, NamesFaultsThatAreRead) {
  const std::vector<std::string> lines = HelpLines(sim::FaultsHelp(sim::kEveryFault));
  // Counted so that the test cannot pass by finding no entries at all.
  std::size_t listed = 0;
  for (const std::string& line : lines) {
    // Heads stand at exactly four spaces; a fifth space marks wrapped text.
    if (line.rfind("    ", 0) != 0 || line[4] == ' ') continue;
    const std::string head = line.substr(4, line.find(' ', 4) - 4);
    // Cuts the optional value off, so "late[=MS]" is read as "late"; a head without a bracket
    // stays whole.
    const std::string name = head.substr(0, head.find('['));
    std::string error;
    EXPECT_TRUE(sim::ReadFaultRule(name, error)) << head << ": " << error;
    ++listed;
  }
  EXPECT_EQ(listed, std::size(sim::kEveryFault));
}

TEST(FaultsHelp, GivesTheFormOfTheOneFaultServed) {
  const std::vector<std::string> lines =
      HelpLines(sim::FaultsHelp(std::vector<Fault>{Fault::kSilent}));
  EXPECT_EQ(lines.at(2), "  --fault silent[,on=KINDS][,after=LINES][,times=COUNT]");
  // on=command is for vanish alone, which is not served here.
  for (const std::string& line : lines) EXPECT_EQ(line.find("command"), std::string::npos) << line;
}

// The column counts from the start of the line, indent included: "--x" at indent 2 ends at 5, and
// three spaces bring its text to 8.
struct EntryCase {
  const char* name;
  std::size_t indent;
  const char* head;
  std::size_t column;
  const char* text;
  std::string expected;
};

class LaysOutAnEntry : public testing::TestWithParam<EntryCase> {};

TEST_P(LaysOutAnEntry, HeadThenWrappedText) {
  std::string out;
  sim::AppendEntry(out, GetParam().indent, GetParam().head, GetParam().column, GetParam().text);
  EXPECT_EQ(out, GetParam().expected);
}

// "--long" at indent 2 ends at 8, the text's own column, so no space is left between them and the
// text moves to the next line. From 71, "aaaa bbbb" takes 9 characters and ends at 80; it fits
// only because the double space shrinks to one. "abcdefghij" from 75 runs to 85 and stays whole
// beside its head, since a new line would give it no more room.
INSTANTIATE_TEST_SUITE_P(
    Help, LaysOutAnEntry,
    testing::Values(
        EntryCase{"OneLine", 2, "--x", 8, "does x", "  --x   does x\n"},
        EntryCase{"NoText", 2, "--x", 8, "", "  --x\n"},
        EntryCase{"HeadReachingTheColumn", 2, "--long", 8, "does", "  --long\n        does\n"},
        // From column 71, "aaaa bbbb" ends at the width itself.
        EntryCase{"WrappedAtTheWidth", 0, "h", 71, "aaaa  bbbb cccc",
                  std::string("h")
                      .append(70, ' ')
                      .append("aaaa bbbb\n")
                      .append(71, ' ')
                      .append("cccc\n")},
        EntryCase{
            "WordLongerThanTheRoom", 0, "h", 75, "abcdefghij x",
            std::string("h").append(74, ' ').append("abcdefghij\n").append(75, ' ').append("x\n")}),
    test_support::CaseName());

}  // namespace
