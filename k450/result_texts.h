// The names of the library's results, as k450_result_text gives them.
#ifndef K450_RESULT_TEXTS_H
#define K450_RESULT_TEXTS_H

#include <cstdint>

namespace k450 {

// The name of `result`; "unknown result" for a value that is none of the library's.
const char* ResultText(std::int32_t result);

}  // namespace k450

#endif
