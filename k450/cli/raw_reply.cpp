#include "raw_reply.h"

#include <vector>

#include "k450.h"

namespace k450_cli {
namespace {

// Room for any reply one would read: the reply is lost when it does not fit, and asking
// again would send the line again.
constexpr std::int32_t kReplyRoom = 1 << 20;

}  // namespace

std::int32_t QueryLine(std::int32_t handle, const std::string& line, std::string& reply) {
  static std::vector<char> buffer(kReplyRoom);
  const std::int32_t result = k450_query(handle, line.c_str(), buffer.data(), kReplyRoom);
  reply = result == K450_OK ? std::string(buffer.data()) : std::string();
  return result;
}

}  // namespace k450_cli
