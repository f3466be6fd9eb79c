// How the panel reads the transport library's 32-bit results: by their low 16 bits.
#ifndef PANEL_LINK_LIBRARY_RESULT_H
#define PANEL_LINK_LIBRARY_RESULT_H

#include <cstdint>

namespace library_result {

// The low 16 bits of a result, as the panel's 16-bit truth value.
inline std::int16_t LowWord(std::int32_t result) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(result)));
}

// Success is any result whose low 16 bits are not 0.
inline bool Succeeded(std::int32_t result) { return LowWord(result) != 0; }

}  // namespace library_result

#endif
