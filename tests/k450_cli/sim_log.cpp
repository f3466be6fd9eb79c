/*
 * Turns the simulator's log file into the list of lines it received and answers questions about
 * that list. The waiting functions read the whole file afresh on each round and hand the list to a
 * condition, so no state is kept between calls. Counting and order checks work on a list already
 * read.
 */
#include "sim_log.h"

#include <algorithm>
#include <sstream>
#include <thread>

#include "file_text.h"
#include "generous_bound.h"

namespace k450_cli_test {

std::vector<std::string> ReceivedLines(const std::string& logPath) {
  std::istringstream log(test_support::ReadFileText(logPath));
  std::vector<std::string> lines;
  std::string entry;
  while (std::getline(log, entry)) {
    // For an entry "12.5 < *IDN?" the stamp ends at index 4, and the line starts three characters
    // later. An entry with another mark after its stamp is skipped. The npos test comes first
    // because compare throws for a start beyond the end.
    const std::size_t stampEnd = entry.find(' ');
    if (stampEnd == std::string::npos || entry.compare(stampEnd, 3, " < ") != 0) continue;
    lines.push_back(entry.substr(stampEnd + 3));
  }
  return lines;
}

bool AwaitReceived(const std::string& logPath,
                   const std::function<bool(const std::vector<std::string>&)>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + test_support::kGenerousBound;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition(ReceivedLines(logPath))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // One last look, for a line that came in during the final sleep.
  return condition(ReceivedLines(logPath));
}

std::size_t CountOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

bool After(const std::vector<std::string>& lines, const std::string& earlier,
           const std::string& later) {
  const auto first = std::find(lines.begin(), lines.end(), earlier);
  // Other lines may lie between the two. The search starts one past `earlier`, so equal arguments
  // need two entries, and the end test keeps `first + 1` valid.
  return first != lines.end() && std::find(first + 1, lines.end(), later) != lines.end();
}

bool AwaitReceivedAfter(const std::string& logPath, const std::string& earlier,
                        const std::string& later) {
  return AwaitReceived(
      logPath, [&](const std::vector<std::string>& lines) { return After(lines, earlier, later); });
}

}  // namespace k450_cli_test
