// Texts handed out through the caller's buffers.
#ifndef K450_TEXT_OUT_H
#define K450_TEXT_OUT_H

#include <cstdint>
#include <string>

namespace k450 {

// Whether `text` and `size` can receive a text at all: a buffer, and room for at least its
// terminating zero. K450_OK, or K450_E_ARGUMENT with the detail set.
std::int32_t CheckBuffer(const char* text, std::int32_t size);

// Copies `value` and a terminating zero into `text` (room for `size` bytes). K450_OK; or
// K450_E_BUFFER, with nothing written and the size needed in the detail. A zero byte inside
// `value` ends the text there for a C caller; it is copied as it stands.
std::int32_t CopyText(const std::string& value, char* text, std::int32_t size);

}  // namespace k450

#endif
