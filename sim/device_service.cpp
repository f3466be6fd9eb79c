#include "device_service.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>

#include "outbox.h"

namespace sim {
namespace {

sigset_t StopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

using Steady = std::chrono::steady_clock;

// The most bytes of replies that wait for their time before no more lines are read.
constexpr std::size_t kMostWaiting = 65536;

// How long to wait before a transfer is tried again that found a host beginning its
// session (which takes the pipes for as long as it empties them).
constexpr std::chrono::milliseconds kHostBeginning{1};

int Fail(const char* what, int error) {
  std::cerr << "k450sim: " << what << ": " << std::strerror(error) << "\n";
  return 1;
}

int Fail(const char* what) { return Fail(what, errno); }

timespec ToTimespec(std::chrono::nanoseconds span) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span);
  return timespec{static_cast<time_t>(seconds.count()),
                  static_cast<long>((span - seconds).count())};
}

// While the device is away: waits for its time to come back (for ever when it has none)
// or a stop signal. True when a stop signal came.
bool AwaitReturn(const StopSignals& stop, std::optional<Steady::time_point> backAt) {
  pollfd entry{stop.Fd(), POLLIN, 0};
  timespec wait{};
  const timespec* timeout = nullptr;
  if (backAt) {
    wait = ToTimespec(std::max(*backAt - Steady::now(), Steady::duration::zero()));
    timeout = &wait;
  }
  return ppoll(&entry, 1, timeout, nullptr) > 0 && (entry.revents & POLLIN) != 0;
}

}  // namespace

StopSignals::StopSignals() {
  const sigset_t set = StopSignalSet();
  sigprocmask(SIG_BLOCK, &set, nullptr);
  fd_ = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
  if (fd_ < 0) errno_ = errno;
}

StopSignals::~StopSignals() {
  if (fd_ >= 0) close(fd_);
}

bool StopSignals::Ok(std::string& error) const {
  if (fd_ >= 0) return true;
  error = std::string("signalfd: ") + std::strerror(errno_);
  return false;
}

int ServeDevice(std::unique_ptr<platform::PublishedDevice> device, const Republish& republish,
                FaultInjector& injector, const StopSignals& stop) {
  Outbox outbox;  // replies not yet on the pipe
  std::optional<Steady::time_point> backAt;
  // A transfer found a host beginning its session: the pipes are left alone a moment.
  bool hostBeginning = false;
  // What was held for the host before is not for the one that has begun a session.
  const auto newSession = [&outbox, &injector] {
    injector.NewSession(outbox.Size());
    outbox.Clear();
  };
  for (;;) {
    if (!device) {
      if (AwaitReturn(stop, backAt)) return 0;
      if (!backAt || Steady::now() < *backAt) continue;
      std::string error;
      device = republish(error);
      if (!device) {
        std::cerr << "k450sim: " << error << "\n";
        return 1;
      }
      backAt.reset();
      injector.Returned();
      std::cout << device->Path() << std::endl;
      continue;
    }
    const Steady::time_point now = Steady::now();
    if (const std::string_view due = outbox.Due(now); !due.empty() && !hostBeginning) {
      // What fits goes at once; only the rest waits for the host to make room.
      const platform::PublishedDevice::Transfer put = device->WriteReplies(due);
      if (put.error != 0) return Fail("write", put.error);
      if (put.newSession) {
        newSession();
        continue;
      }
      hostBeginning = put.busy;
      if (put.moved > 0) outbox.Sent(put.moved);
    }
    pollfd entries[2] = {{stop.Fd(), POLLIN, 0}, {-1, 0, 0}};
    timespec wait{};
    const timespec* timeout = nullptr;  // idle: wait for the host or a signal, however long
    const std::optional<Steady::time_point> next = outbox.NextDue();
    const bool sending = next && now >= *next;
    // Lines are read while replies wait for their time, up to a pipe's worth of them; not
    // while a reply waits for room.
    const bool reading = !hostBeginning && !sending && outbox.Size() < kMostWaiting;
    if (hostBeginning) {
      wait = ToTimespec(kHostBeginning);
      timeout = &wait;
      hostBeginning = false;
    } else if (sending) {
      entries[1] = {device->ReplyFd(), POLLOUT, 0};
    } else {
      if (reading) entries[1] = {device->CommandFd(), POLLIN, 0};
      if (next) {
        wait = ToTimespec(*next - now);
        timeout = &wait;
      }
    }
    if (ppoll(entries, 2, timeout, nullptr) < 0) {
      if (errno == EINTR) continue;
      return Fail("poll");
    }
    if ((entries[0].revents & POLLIN) != 0) return 0;
    if ((entries[1].revents & (POLLERR | POLLNVAL)) != 0) {
      errno = EIO;
      return Fail(sending ? "the reply pipe" : "the command pipe");
    }
    if (reading && (entries[1].revents & POLLIN) != 0) {
      char buffer[4096];
      const platform::PublishedDevice::Transfer got = device->ReadCommands(buffer, sizeof buffer);
      if (got.error != 0) return Fail("read", got.error);
      hostBeginning = got.busy;
      if (got.newSession) newSession();
      if (got.moved == 0) continue;
      const std::optional<FaultInjector::Withdrawal> withdrawal =
          injector.Take(std::string_view(buffer, got.moved), Steady::now(), outbox);
      if (withdrawal) {
        // Gone: what waited to go out goes nowhere, and the host's transfers fail.
        outbox.Clear();
        device.reset();
        backAt.reset();
        if (withdrawal->backAfter) backAt = Steady::now() + *withdrawal->backAfter;
      }
    }
  }
}

}  // namespace sim
