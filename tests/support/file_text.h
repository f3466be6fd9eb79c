// Reads a whole file, for tests that look at what a program wrote.
#ifndef TESTS_SUPPORT_FILE_TEXT_H
#define TESTS_SUPPORT_FILE_TEXT_H

#include <string>

namespace test_support {

// The bytes of the file at `path`; empty when it cannot be opened.
std::string ReadFileText(const std::string& path);

}  // namespace test_support

#endif
