// The shapes of the simulator's command lines as regular expressions, and whole counts
// read by the C library: the references that its reading is compared with.
#ifndef FUZZ_COMMAND_LINE_REFERENCE_H
#define FUZZ_COMMAND_LINE_REFERENCE_H

#include <optional>
#include <string>

namespace fuzz {

// "*IDN?", "Stop 0", "MotionAll?", or "Axis", an axis 1 to 6 and one or more clauses: ":"
// and a keyword of letters and digits, either ending in "?" (a query, no value) or
// followed by an optional blank and a value that holds no colon.
bool IsCommandLine(const std::string& text);

// An optional minus sign and digits, read by strtoll; nothing beyond its range.
std::optional<long long> PlainDecimalByStrtoll(const std::string& text);

}  // namespace fuzz

#endif
