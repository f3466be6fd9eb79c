#include "device_service.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace sim {
namespace {

sigset_t StopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

int Fail(const char* what) {
  std::cerr << "k450sim: " << what << ": " << std::strerror(errno) << "\n";
  return 1;
}

timespec ToTimespec(std::chrono::nanoseconds span) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span);
  return timespec{static_cast<time_t>(seconds.count()),
                  static_cast<long>((span - seconds).count())};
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

int ServeDevice(const platform::PublishedDevice& device, LineServer& server,
                const StopSignals& stop, std::chrono::nanoseconds replyDelay) {
  using Steady = std::chrono::steady_clock;
  const bool delayed = replyDelay > std::chrono::nanoseconds::zero();
  std::string out;  // replies not yet on the pipe
  Steady::time_point sendAt{};
  for (;;) {
    const Steady::time_point now = delayed && !out.empty() ? Steady::now() : sendAt;
    if (!out.empty() && now >= sendAt) {
      // What fits goes at once; only the rest waits for the host to make room.
      const ssize_t put = write(device.ReplyFd(), out.data(), out.size());
      if (put < 0 && errno != EAGAIN && errno != EINTR) return Fail("write");
      if (put > 0) out.erase(0, static_cast<std::size_t>(put));
    }
    pollfd entries[2] = {{stop.Fd(), POLLIN, 0}, {-1, 0, 0}};
    timespec wait{};
    const timespec* timeout = nullptr;  // idle: wait for the host or a signal, however long
    if (out.empty()) {
      entries[1] = {device.CommandFd(), POLLIN, 0};
    } else if (now < sendAt) {
      wait = ToTimespec(sendAt - now);
      timeout = &wait;
    } else {
      entries[1] = {device.ReplyFd(), POLLOUT, 0};
    }
    if (ppoll(entries, 2, timeout, nullptr) < 0) {
      if (errno == EINTR) continue;
      return Fail("poll");
    }
    if ((entries[0].revents & POLLIN) != 0) return 0;
    if ((entries[1].revents & (POLLERR | POLLNVAL)) != 0) {
      errno = EIO;
      return Fail(out.empty() ? "the command pipe" : "the reply pipe");
    }
    if (out.empty() && (entries[1].revents & POLLIN) != 0) {
      char buffer[4096];
      const ssize_t got = read(device.CommandFd(), buffer, sizeof buffer);
      if (got < 0 && errno != EAGAIN && errno != EINTR) return Fail("read");
      if (got <= 0) continue;
      out = server.Take(std::string_view(buffer, static_cast<std::size_t>(got)));
      if (delayed) sendAt = Steady::now() + replyDelay;
    }
  }
}

}  // namespace sim
