// What the scheduler says of a thread of this process, for tests that must know that a call
// on another thread has gone to sleep in its wait.
#ifndef TESTS_STGLINK_THREAD_STATE_H
#define TESTS_STGLINK_THREAD_STATE_H

#include <cstddef>
#include <fstream>
#include <string>

namespace stglink_test {

// The scheduler's state letter of thread `tid` of this process ('S' while it sleeps in a
// wait), or '?' when it cannot be read.
inline char ThreadState(long tid) {
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

}  // namespace stglink_test

#endif
