/*
 * Keeps one string per thread, so a failure on one thread does not overwrite another's detail.
 */
#include "thread_detail.h"

#include <cstddef>

#include "k450.h"

namespace k450 {
namespace {

constexpr std::size_t kLongest = K450_TEXT_SIZE - 1;
constexpr const char* kCut = "...";

std::string& ThreadDetail() {
  thread_local std::string detail;
  return detail;
}

}  // namespace

void SetDetail(const std::string& detail) {
  std::string& kept = ThreadDetail();
  if (detail.size() <= kLongest) {
    kept = detail;
  } else {
    // Leaves room for the three dots, so a cut text is exactly kLongest long.
    kept.assign(detail, 0, kLongest - 3);
    kept += kCut;
  }
}

void ClearDetail() { ThreadDetail().clear(); }

// Refers to the live string, which the thread's next failure overwrites; copy it to keep it.
const std::string& Detail() { return ThreadDetail(); }

std::int32_t Fail(std::int32_t result, const std::string& detail) {
  SetDetail(detail);
  return result;
}

}  // namespace k450
