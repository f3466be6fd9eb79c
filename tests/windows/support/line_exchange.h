// One command line and its reply through STGLINK.DLL, framed as the panel frames them.
#ifndef TESTS_WINDOWS_SUPPORT_LINE_EXCHANGE_H
#define TESTS_WINDOWS_SUPPORT_LINE_EXCHANGE_H

#include <string>

#include "stglink_library.h"

namespace wine_test {

// Writes `line` and a carriage return in one write; false unless all of it went.
bool SendLine(const StglinkLibrary& library, const std::string& line);

// Reads pieces of up to 256 bytes until a carriage return arrives: what was read, the
// carriage return included, or less when a read fails.
std::string ReadReply(const StglinkLibrary& library);

// SendLine, then ReadReply; empty when the line could not be sent.
std::string Ask(const StglinkLibrary& library, const std::string& line);

}  // namespace wine_test

#endif
