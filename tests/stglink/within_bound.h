// Waiting for a call that runs on another thread, so that a call that hangs ends the test.
#ifndef TESTS_STGLINK_WITHIN_BOUND_H
#define TESTS_STGLINK_WITHIN_BOUND_H

#include <cstdio>
#include <cstdlib>
#include <future>

#include "generous_bound.h"

namespace stglink_test {

// The result of a call running on another thread, waited for up to the generous bound. A
// call that has not ended by then hangs; it cannot be abandoned safely, so the test process
// ends at once with `what` as its report.
template <typename Result>
Result WaitWithinBound(std::future<Result>& pending, const char* what) {
  if (pending.wait_for(test_support::kGenerousBound) != std::future_status::ready) {
    std::fprintf(stderr, "%s\n", what);
    std::_Exit(EXIT_FAILURE);
  }
  return pending.get();
}

}  // namespace stglink_test

#endif
