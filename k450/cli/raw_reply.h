// A raw query and its reply, however long the reply.
#ifndef K450_CLI_RAW_REPLY_H
#define K450_CLI_RAW_REPLY_H

#include <cstdint>
#include <string>

namespace k450_cli {

// Sends `line` and reads its reply into `reply`: the library's result.
std::int32_t QueryLine(std::int32_t handle, const std::string& line, std::string& reply);

}  // namespace k450_cli

#endif
