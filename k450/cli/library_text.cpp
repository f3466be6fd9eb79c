/*
 * Each function hands a zeroed buffer of K450_TEXT_SIZE to the library and copies the text out; a
 * failed call gives the result's number, an empty string or "unknown" instead.
 */
#include "library_text.h"

#include "k450.h"

namespace k450_cli {

std::string ResultText(std::int32_t result) {
  char text[K450_TEXT_SIZE] = {};
  if (k450_result_text(result, text, K450_TEXT_SIZE) != K450_OK) {
    return "result " + std::to_string(result);
  }
  return text;
}

std::string LastDetail() {
  char text[K450_TEXT_SIZE] = {};
  if (k450_last_detail(text, K450_TEXT_SIZE) != K450_OK) return {};
  return text;
}

std::string LibraryVersion() {
  char text[K450_TEXT_SIZE] = {};
  if (k450_version(text, K450_TEXT_SIZE) != K450_OK) return "unknown";
  return text;
}

}  // namespace k450_cli
