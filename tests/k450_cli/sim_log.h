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

// Whether `later` comes after `earlier` in `lines`.
bool After(const std::vector<std::string>& lines, const std::string& earlier,
           const std::string& later);

// Waits until `later` has been received after `earlier`, up to the generous bound. A line
// that takes no reply (the stop command, a raw send) may still be on its way when the
// command that sent it has ended: the log holds it only once the simulator has read it.
bool AwaitReceivedAfter(const std::string& logPath, const std::string& earlier,
                        const std::string& later);

}  // namespace k450_cli_test

#endif
