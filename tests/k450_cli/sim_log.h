// What a real k450sim's log (--log FILE) says it received.
#ifndef TESTS_K450_CLI_SIM_LOG_H
#define TESTS_K450_CLI_SIM_LOG_H

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace k450_cli_test {

// The lines received, in order ("<stamp> < line" entries).
std::vector<std::string> ReceivedLines(const std::string& logPath);

// Waits until the lines received satisfy `condition`, up to the generous bound.
bool AwaitReceived(const std::string& logPath,
                   const std::function<bool(const std::vector<std::string>&)>& condition);

// How many of `lines` equal `line`.
std::size_t CountOf(const std::vector<std::string>& lines, const std::string& line);

}  // namespace k450_cli_test

#endif
