// The library's texts as strings: a result's name, the calling thread's last detail, the
// library's version.
#ifndef K450_CLI_LIBRARY_TEXT_H
#define K450_CLI_LIBRARY_TEXT_H

#include <cstdint>
#include <string>

namespace k450_cli {

std::string ResultText(std::int32_t result);
std::string LastDetail();
std::string LibraryVersion();

}  // namespace k450_cli

#endif
