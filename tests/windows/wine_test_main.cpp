// The main of the tests under Wine. Binds STGLINK.DLL before the first case, and ends the
// program with the name of a case that hangs (a transfer that never returns) instead of
// leaving it to the outer time limit.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "wine_tests.h"

namespace wine_test {
namespace {

// Filled by main before any case runs; the cases see it only as const, through Stglink().
StglinkLibrary library;

// A thread of its own times each case, since a hung case blocks the thread that runs the tests.
class Watchdog : public testing::EmptyTestEventListener {
 public:
  static constexpr std::chrono::seconds kBound{60};

  Watchdog() : thread_([this] { Watch(); }) {}
  ~Watchdog() override {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  void OnTestStart(const testing::TestInfo& info) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    name_ = std::string(info.test_suite_name()) + "." + info.name();
    running_ = true;
    // Counted at start and end alike. If a case ends and the next starts before the watcher wakes,
    // running_ is true again, but the count has gone from 1 to 3, so the new case gets its own
    // full bound.
    ++cases_;
    changed_.notify_all();
  }
  void OnTestEnd(const testing::TestInfo&) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
    ++cases_;
    changed_.notify_all();
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return running_ || quit_; });
      if (quit_) return;
      const unsigned long long started = cases_;
      if (!changed_.wait_for(lock, kBound, [&] { return cases_ != started || quit_; })) {
        std::fprintf(stderr, "FAIL: %s did not finish within %lld s\n", name_.c_str(),
                     static_cast<long long>(kBound.count()));
        std::fflush(stderr);
        // Ends the process without waiting for the hung thread or running destructors.
        TerminateProcess(GetCurrentProcess(), 3);
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::string name_;
  bool running_ = false;
  bool quit_ = false;
  unsigned long long cases_ = 0;
  // Declared last, so the mutex, the condition and the flags exist before Watch() starts using
  // them.
  std::thread thread_;
};

}  // namespace

const StglinkLibrary& Stglink() { return library; }

}  // namespace wine_test

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::string error;
  if (!wine_test::LoadStglink(wine_test::library, error)) {
    std::fprintf(stderr, "FAIL: %s\n", error.c_str());
    return 1;
  }
  std::printf("testing %sSTGLINK.DLL\n", wine_test::FolderOf(wine_test::library.module).c_str());
  // GoogleTest owns the listener from here and deletes it, which stops and joins its thread.
  testing::UnitTest::GetInstance()->listeners().Append(new wine_test::Watchdog);
  return RUN_ALL_TESTS();
}
