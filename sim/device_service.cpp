#include "device_service.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <vector>

#include "host_connections.h"
#include "line_splitter.h"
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

// The most bytes of replies that wait for one host before its lines are no longer read.
constexpr std::size_t kMostWaiting = 65536;

// One host of the device: its connections, the part of a line it has written, and its
// replies on their way.
struct Host {
  platform::HostEnds ends;
  LineSplitter lines;
  Outbox replies;
  bool gone = false;
  // Where its connections stand in the poll list; kNone when not in it.
  std::size_t replyEntry = kNone;
  std::size_t commandEntry = kNone;
  static constexpr std::size_t kNone = ~std::size_t{0};
};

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

// Puts what is due for `host` at `now` on its connection, as much as there is room for;
// false when the host has gone. Replies wait for a host that has not connected to PIPE01.
bool SendDue(Host& host, Steady::time_point now) {
  if (!host.ends.replies) return true;
  for (std::string_view due = host.replies.Due(now); !due.empty(); due = host.replies.Due(now)) {
    const ssize_t put =
        send(host.ends.replies.Get(), due.data(), due.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (put > 0) {
      host.replies.Sent(static_cast<std::size_t>(put));
    } else if (put < 0 && errno != EINTR) {
      return errno == EAGAIN;
    }
  }
  return true;
}

// Drops what a host writes on PIPE01: it is not for the controller. False when the host has
// gone.
bool DrainReplyConnection(const Host& host) {
  char buffer[4096];
  const ssize_t got = recv(host.ends.replies.Get(), buffer, sizeof buffer, MSG_DONTWAIT);
  return got > 0 || (got < 0 && (errno == EAGAIN || errno == EINTR));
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
  std::vector<std::unique_ptr<Host>> hosts;  // in the order they came
  std::optional<Steady::time_point> backAt;
  std::vector<pollfd> entries;
  // A host that has gone takes what it was owed with it.
  const auto dropGone = [&hosts, &injector] {
    std::erase_if(hosts, [&injector](const std::unique_ptr<Host>& host) {
      if (host->gone) injector.HostGone(host->replies.Size());
      return host->gone;
    });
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

    // What is due goes at once as far as there is room.
    const Steady::time_point now = Steady::now();
    for (const std::unique_ptr<Host>& host : hosts) {
      if (!SendDue(*host, now)) host->gone = true;
    }
    dropGone();

    entries.assign({{stop.Fd(), POLLIN, 0},
                    {device->ReplyListener(), POLLIN, 0},
                    {device->CommandListener(), POLLIN, 0}});
    std::optional<Steady::time_point> next;  // idle: wait for a host or a signal, however long
    for (const std::unique_ptr<Host>& host : hosts) {
      const bool waitsForRoom = host->ends.replies && !host->replies.Due(now).empty();
      host->replyEntry = host->commandEntry = Host::kNone;
      if (host->ends.replies) {
        host->replyEntry = entries.size();
        entries.push_back({host->ends.replies.Get(),
                           static_cast<short>(waitsForRoom ? POLLIN | POLLOUT : POLLIN), 0});
        const std::optional<Steady::time_point> due = host->replies.NextDue();
        if (!waitsForRoom && due && (!next || *due < *next)) next = due;
      }
      if (host->ends.commands) {
        // Lines are read while replies wait for their time, up to a socket's worth of them;
        // not while a reply waits for room.
        const bool reading = !waitsForRoom && host->replies.Size() < kMostWaiting;
        host->commandEntry = entries.size();
        entries.push_back({host->ends.commands.Get(), static_cast<short>(reading ? POLLIN : 0), 0});
      }
    }
    timespec wait{};
    if (next) wait = ToTimespec(std::max(*next - now, Steady::duration::zero()));
    if (ppoll(entries.data(), entries.size(), next ? &wait : nullptr, nullptr) < 0) {
      if (errno == EINTR) continue;
      return Fail("poll");
    }
    if ((entries[0].revents & POLLIN) != 0) {
      device.reset();  // taken away before the hosts are cut off
      return 0;
    }
    if (((entries[1].revents | entries[2].revents) & (POLLERR | POLLNVAL)) != 0) {
      return Fail("the device's listening sockets", EIO);
    }

    for (const std::unique_ptr<Host>& host : hosts) {
      if (host->replyEntry != Host::kNone) {
        const short events = entries[host->replyEntry].revents;
        if ((events & (POLLHUP | POLLERR)) != 0 ||
            ((events & POLLIN) != 0 && !DrainReplyConnection(*host))) {
          host->gone = true;
        }
      }
      if (host->gone || host->commandEntry == Host::kNone) continue;
      const short events = entries[host->commandEntry].revents;
      if ((events & POLLIN) == 0) {
        if ((events & (POLLHUP | POLLERR)) != 0) host->gone = true;
        continue;
      }
      char buffer[4096];
      const ssize_t got = recv(host->ends.commands.Get(), buffer, sizeof buffer, MSG_DONTWAIT);
      if (got <= 0) {
        if (got == 0 || (errno != EAGAIN && errno != EINTR)) host->gone = true;
        continue;
      }
      const std::optional<FaultInjector::Withdrawal> withdrawal = injector.TakeLines(
          host->lines.Feed(std::string_view(buffer, static_cast<std::size_t>(got))), Steady::now(),
          host->replies);
      if (withdrawal) {
        // Gone, and then every host is cut off: what waited to go out goes nowhere.
        device.reset();
        hosts.clear();
        backAt.reset();
        if (withdrawal->backAfter) backAt = Steady::now() + *withdrawal->backAfter;
        break;
      }
    }
    // New hosts last, after the hosts that went: their connections were not in this poll.
    dropGone();
    if (device && ((entries[1].revents | entries[2].revents) & POLLIN) != 0) {
      platform::AcceptHosts(*device, hosts);
    }
  }
}

}  // namespace sim
