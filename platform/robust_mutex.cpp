#include "robust_mutex.h"

#include <cerrno>
#include <ctime>

namespace platform {
namespace {

// What a lock call's result means; a mutex whose holder ended is made whole again, since
// what it guards is always left consistent between two system calls.
Locking Taken(pthread_mutex_t& mutex, int result) {
  if (result == EOWNERDEAD) result = pthread_mutex_consistent(&mutex);
  if (result == 0) return Locking::kLocked;
  return result == EBUSY || result == ETIMEDOUT ? Locking::kBusy : Locking::kFailed;
}

}  // namespace

bool InitRobustMutex(pthread_mutex_t& mutex) {
  pthread_mutexattr_t attributes;
  if (pthread_mutexattr_init(&attributes) != 0) return false;
  const bool made = pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED) == 0 &&
                    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST) == 0 &&
                    pthread_mutex_init(&mutex, &attributes) == 0;
  pthread_mutexattr_destroy(&attributes);
  return made;
}

Locking TryLockRobust(pthread_mutex_t& mutex) {
  return Taken(mutex, pthread_mutex_trylock(&mutex));
}

Locking LockRobust(pthread_mutex_t& mutex, std::chrono::steady_clock::time_point deadline) {
  // The steady clock is the monotonic one.
  const auto since = deadline.time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
  const timespec until{static_cast<time_t>(seconds.count()),
                       static_cast<long>(std::chrono::nanoseconds(since - seconds).count())};
  int result = 0;
  do {
    result = pthread_mutex_clocklock(&mutex, CLOCK_MONOTONIC, &until);
  } while (result == EINTR);
  return Taken(mutex, result);
}

}  // namespace platform
