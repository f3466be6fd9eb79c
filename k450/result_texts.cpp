/*
 * Turns a result code into fixed English text by a linear search of a constant table, with a
 * fallback for a code that has no row.
 */
#include "result_texts.h"

#include <array>

#include "k450.h"

namespace k450 {
namespace {

struct Named {
  std::int32_t result;
  const char* text;
};

// The count must match the rows: a larger one would still compile and leave rows with a null text.
constexpr std::array<Named, 14> kTexts = {{
    {K450_OK, "success"},
    {K450_E_LIBRARY, "the transport library or one of its functions cannot be bound"},
    {K450_E_NO_CONTROLLER, "no controller found, or it does not answer"},
    {K450_E_NOT_K4, "the controller is not of the K4 series"},
    {K450_E_IN_USE, "the controller is in use by another program"},
    {K450_E_SEND, "a line could not be sent"},
    {K450_E_NO_REPLY, "no reply within the deadline"},
    {K450_E_ARGUMENT, "a bad argument"},
    {K450_E_BUFFER, "a buffer too small"},
    {K450_E_LIMIT, "the move ended on a limit sensor or a software limit"},
    {K450_E_NOT_STARTED, "the controller did not start the move"},
    {K450_E_TIMEOUT, "the wait timed out; the stop command has been sent"},
    {K450_E_CANCELLED, "the wait was cancelled; the stop command has been sent"},
    {K450_E_NOT_OPEN, "the handle is not that of an open controller"},
}};

}  // namespace

const char* ResultText(std::int32_t result) {
  for (const Named& named : kTexts) {
    // The text is a string literal, so the pointer stays valid for the whole run and is not the
    // caller's to free.
    if (named.result == result) return named.text;
  }
  return "unknown result";
}

}  // namespace k450
