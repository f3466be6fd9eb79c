// Numbers given on the command line, read strictly: the whole text is the number.
#ifndef K450_CLI_NUMBER_ARGUMENTS_H
#define K450_CLI_NUMBER_ARGUMENTS_H

#include <cstdint>
#include <optional>
#include <string_view>

namespace k450_cli {

// A whole number (an optional sign and decimal digits, nothing else) from `low` to `high`.
std::optional<std::int32_t> WholeNumber(std::string_view text, std::int32_t low, std::int32_t high);

// Seconds: a decimal number (digits with at most one decimal point) above 0 and at most
// `highest`.
std::optional<double> Seconds(std::string_view text, double highest);

}  // namespace k450_cli

#endif
