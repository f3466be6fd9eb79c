// A mutex in memory that the host and the controller share, which the system hands on when
// the thread that holds it ends without letting it go, as it frees a file lock when its
// process ends. Taking and leaving one that nobody else wants makes no system call.
#ifndef PLATFORM_ROBUST_MUTEX_H
#define PLATFORM_ROBUST_MUTEX_H

#include <pthread.h>

#include <chrono>

namespace platform {

// Makes `mutex` (in shared memory) a process-shared, robust one. False when it cannot be.
bool InitRobustMutex(pthread_mutex_t& mutex);

enum class Locking {
  kLocked,  // held by the caller now; a holder that had ended is taken over
  kBusy,    // another holds it
  kFailed,  // it cannot be held (not a mutex of this kind, or out of use)
};

// Takes `mutex` without waiting.
Locking TryLockRobust(pthread_mutex_t& mutex);
// Takes `mutex`, waiting for it up to `deadline`.
Locking LockRobust(pthread_mutex_t& mutex, std::chrono::steady_clock::time_point deadline);

}  // namespace platform

#endif
