// How long a test waits for something that comes at once on an idle machine before it gives
// up: long enough for a loaded one, short enough that a hang still ends the test.
#ifndef TESTS_SUPPORT_GENEROUS_BOUND_H
#define TESTS_SUPPORT_GENEROUS_BOUND_H

#include <chrono>

namespace test_support {

inline constexpr std::chrono::seconds kGenerousBound{20};

}  // namespace test_support

#endif
