// The calling thread's detail of its last failure (k450_last_detail): what was sent, what
// came back, which axis, the size a buffer needs.
#ifndef K450_THREAD_DETAIL_H
#define K450_THREAD_DETAIL_H

#include <cstdint>
#include <string>

namespace k450 {

// The detail is kept to what a buffer of K450_TEXT_SIZE holds: a longer text is cut, and
// ends in "...".
void SetDetail(const std::string& detail);
void ClearDetail();
const std::string& Detail();

// Sets the detail and gives `result`, for `return Fail(K450_E_..., "...")`.
std::int32_t Fail(std::int32_t result, const std::string& detail);

}  // namespace k450

#endif
