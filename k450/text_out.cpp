/*
 * Hands a string to a C caller whole or not at all; CopyText runs CheckBuffer first, so the size
 * it converts to unsigned is at least 1.
 */
#include "text_out.h"

#include <cstring>

#include "k450.h"
#include "thread_detail.h"

namespace k450 {

std::int32_t CheckBuffer(const char* text, std::int32_t size) {
  if (text == nullptr) return Fail(K450_E_ARGUMENT, "the text buffer is NULL");
  if (size < 1) {
    return Fail(K450_E_ARGUMENT,
                "the text buffer's size is " + std::to_string(size) + ", not at least 1");
  }
  return K450_OK;
}

std::int32_t CopyText(const std::string& value, char* text, std::int32_t size) {
  if (const std::int32_t checked = CheckBuffer(text, size); checked != K450_OK) return checked;
  // Equal sizes are refused too, as the zero needs a byte: a text of 5 bytes needs a buffer of 6.
  if (value.size() >= static_cast<std::size_t>(size)) {
    return Fail(K450_E_BUFFER, "the text needs a buffer of " + std::to_string(value.size() + 1) +
                                   " bytes; the buffer has " + std::to_string(size));
  }
  std::memcpy(text, value.data(), value.size());
  text[value.size()] = '\0';
  return K450_OK;
}

}  // namespace k450
