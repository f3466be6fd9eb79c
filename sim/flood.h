// The bytes of a flood: what a controller that floods its host sends in place of a reply.
#ifndef SIM_FLOOD_H
#define SIM_FLOOD_H

#include <cstddef>
#include <string>
#include <string_view>

namespace sim {

// The bytes of a flood: every byte value but the carriage return, in turn.
std::string FloodBytes(std::size_t count);
// Bytes `offset` onwards of a flood, at most `most` of them and never more than about
// 64 KiB at a time: a flood is never held whole.
std::string_view FloodSpan(std::size_t offset, std::size_t most);

}  // namespace sim

#endif
