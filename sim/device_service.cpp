#include "device_service.h"

#include <poll.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <optional>
#include <vector>

#include "host_connections.h"
#include "served_host.h"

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

struct Host;

// What one entry of the readiness set stands for.
struct Watch {
  enum class Kind { kStop, kReplyListener, kCommandListener, kCommands, kReplies };
  Kind kind;
  Host* host = nullptr;
};

// One host of the device: its connections, and what the controller has of it. Its reads end
// on their own (the driver's read time-out is the library's here).
struct Host {
  explicit Host(FaultInjector& injector) : served(injector, std::nullopt) {}
  platform::HostEnds ends;
  ServedHost served;
  Outbox& outbox() { return served.Replies().Queue(); }
  bool gone = false;
  // Its connections in the readiness set, with the events asked for; none until added.
  Watch commandWatch{Watch::Kind::kCommands, this};
  Watch replyWatch{Watch::Kind::kReplies, this};
  std::optional<std::uint32_t> commandEvents;
  std::optional<std::uint32_t> replyEvents;
};

// The descriptors the loop waits on (an epoll set: a wait costs the same however many hosts
// there are), each with what it stands for.
class ReadySet {
 public:
  ReadySet() : fd_(epoll_create1(EPOLL_CLOEXEC)) {}
  bool Ok() const { return static_cast<bool>(fd_); }
  // Adds `fd` asking for `events`, or changes what is asked of it when `asked` says it is in
  // already; false when the set refuses.
  bool Ask(int fd, std::uint32_t events, Watch& watch, std::optional<std::uint32_t>& asked) {
    if (asked == events) return true;
    epoll_event entry{events, {}};
    entry.data.ptr = &watch;
    if (epoll_ctl(fd_.Get(), asked ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &entry) != 0) return false;
    asked = events;
    return true;
  }
  bool Add(int fd, Watch& watch) {
    std::optional<std::uint32_t> asked;
    return Ask(fd, EPOLLIN, watch, asked);
  }
  // Waits for readiness up to `timeout` (for ever without one); the entries that are ready.
  int Wait(epoll_event* ready, int most, const timespec* timeout) const {
    return epoll_pwait2(fd_.Get(), ready, most, timeout, nullptr);
  }

 private:
  platform::UniqueFd fd_;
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
  for (std::string_view due = host.outbox().Due(now); !due.empty(); due = host.outbox().Due(now)) {
    const ssize_t put =
        send(host.ends.replies.Get(), due.data(), due.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (put > 0) {
      host.outbox().Sent(static_cast<std::size_t>(put));
    } else if (put < 0 && errno != EINTR) {
      return errno == EAGAIN;
    }
  }
  return true;
}

// Whether bytes that `host` wrote on PIPE00 wait to be read.
bool HoldsLines(const Host& host) {
  if (!host.ends.commands) return false;
  char byte = 0;
  return recv(host.ends.commands.Get(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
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
  ReadySet ready;
  Watch stopWatch{Watch::Kind::kStop};
  Watch replyListenerWatch{Watch::Kind::kReplyListener};
  Watch commandListenerWatch{Watch::Kind::kCommandListener};
  const auto watchDevice = [&] {
    return ready.Add(device->ReplyListener(), replyListenerWatch) &&
           ready.Add(device->CommandListener(), commandListenerWatch);
  };
  if (!ready.Ok() || !ready.Add(stop.Fd(), stopWatch) || !watchDevice()) return Fail("epoll");
  // A host that has gone takes what it was owed with it, once the lines it wrote before it
  // went have been read: those reached the controller.
  const auto dropGone = [&hosts] {
    std::erase_if(hosts, [](const std::unique_ptr<Host>& host) {
      if (!host->gone || HoldsLines(*host)) return false;
      host->served.Left();
      return true;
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
      if (!watchDevice()) return Fail("epoll");
      backAt.reset();
      injector.Returned();
      std::cout << device->Path() << std::endl;
      continue;
    }

    // What is due goes at once as far as there is room.
    const Steady::time_point now = Steady::now();
    for (const std::unique_ptr<Host>& host : hosts) {
      if (!host->gone && !SendDue(*host, now)) host->gone = true;
    }
    dropGone();

    std::optional<Steady::time_point> next;  // idle: wait for a host or a signal, however long
    for (const std::unique_ptr<Host>& host : hosts) {
      const bool waitsForRoom =
          !host->gone && host->ends.replies && !host->outbox().Due(now).empty();
      // What a host writes on PIPE01 is taken only to be dropped; a hang-up is always seen.
      if (host->ends.replies &&
          !ready.Ask(host->ends.replies.Get(), waitsForRoom ? EPOLLIN | EPOLLOUT : EPOLLIN,
                     host->replyWatch, host->replyEvents)) {
        return Fail("epoll");
      }
      const std::optional<Steady::time_point> due = host->outbox().NextDue();
      if (!host->gone && host->ends.replies && !waitsForRoom && due && (!next || *due < *next)) {
        next = due;
      }
      // Lines are read while replies wait for their time, up to a socket's worth of them;
      // not while a reply waits for room. Those of a host that has gone are read to their end.
      const bool reading = host->gone || (!waitsForRoom && host->outbox().Size() < kMostWaiting);
      if (host->ends.commands &&
          !ready.Ask(host->ends.commands.Get(), reading ? std::uint32_t{EPOLLIN} : 0,
                     host->commandWatch, host->commandEvents)) {
        return Fail("epoll");
      }
    }
    timespec wait{};
    if (next) wait = ToTimespec(std::max(*next - now, Steady::duration::zero()));
    epoll_event events[64];
    const int count = ready.Wait(events, 64, next ? &wait : nullptr);
    if (count < 0) {
      if (errno == EINTR) continue;
      return Fail("epoll");
    }

    bool hostsWaiting = false;
    for (int i = 0; i < count && device; ++i) {
      const Watch& watch = *static_cast<const Watch*>(events[i].data.ptr);
      const std::uint32_t what = events[i].events;
      if (watch.kind == Watch::Kind::kStop) {
        device.reset();  // taken away before the hosts are cut off
        return 0;
      }
      if (watch.kind == Watch::Kind::kReplyListener ||
          watch.kind == Watch::Kind::kCommandListener) {
        if ((what & EPOLLERR) != 0) return Fail("the device's listening sockets", EIO);
        hostsWaiting = true;
        continue;
      }
      Host& host = *watch.host;
      if (watch.kind == Watch::Kind::kReplies) {
        if ((what & (EPOLLHUP | EPOLLERR)) != 0 ||
            ((what & EPOLLIN) != 0 && !DrainReplyConnection(host))) {
          host.gone = true;
        }
        continue;
      }
      if ((what & EPOLLIN) == 0) {
        if ((what & (EPOLLHUP | EPOLLERR)) != 0) host.gone = true;
        continue;
      }
      char buffer[4096];
      const ssize_t got = recv(host.ends.commands.Get(), buffer, sizeof buffer, MSG_DONTWAIT);
      if (got <= 0) {
        if (got == 0 || (errno != EAGAIN && errno != EINTR)) host.gone = true;
        continue;
      }
      const std::optional<FaultInjector::Withdrawal> withdrawal =
          host.served.Take(std::string_view(buffer, static_cast<std::size_t>(got)), Steady::now());
      if (withdrawal) {
        // Gone, and then every host is cut off: what waited to go out goes nowhere.
        device.reset();
        hosts.clear();
        backAt.reset();
        if (withdrawal->backAfter) backAt = Steady::now() + *withdrawal->backAfter;
      }
    }
    // New hosts last, after the hosts that went.
    dropGone();
    if (device && hostsWaiting)
      platform::AcceptHosts(*device, hosts,
                            [&injector] { return std::make_unique<Host>(injector); });
  }
}

}  // namespace sim
