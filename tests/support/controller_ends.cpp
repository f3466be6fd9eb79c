/*
 * Holds the controller's side of the connections that hosts open to a published device, and moves
 * raw bytes over them. Apart from Send, which is built on two of the others, the public calls lock
 * one mutex and run Update first, which accepts newcomers and moves departed hosts from hosts_ to
 * gone_. Sending picks the newest host that has a reply connection; receiving drains both lists,
 * departed hosts first. The waiting calls gather descriptors under the lock and poll after
 * releasing it.
 */
#include "controller_ends.h"

#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace test_support {
namespace {

using Clock = std::chrono::steady_clock;

// True once the host has closed the connection `fd`, or either end of it has failed.
bool Closed(const platform::UniqueFd& fd) {
  if (!fd) return false;
  pollfd entry{fd.Get(), POLLRDHUP, 0};
  return poll(&entry, 1, 0) > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// poll takes a negative timeout as "wait for ever", so a bound of -5 ms becomes 0 and returns at
// once.
int Milliseconds(std::chrono::milliseconds bound) {
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(bound.count(), 0));
}

}  // namespace

void ControllerEnds::Update() {
  platform::AcceptHosts(device_, hosts_, [] { return std::make_unique<Host>(); });
  // Repeated on each update, so that a host accepted after RefuseWrites is refused as well.
  if (refusing_) {
    for (const auto& host : hosts_) {
      if (host->ends.commands) shutdown(host->ends.commands.Get(), SHUT_RD);
    }
  }
  // A host is gone once its connection to PIPE01 is closed; one that never made it keeps
  // its place until its connection to PIPE00 is closed.
  const auto went = [](const std::unique_ptr<Host>& host) {
    return Closed(host->ends.replies) || (!host->ends.replies && Closed(host->ends.commands));
  };
  for (auto host = hosts_.begin(); host != hosts_.end();) {
    if (went(*host)) {
      // Moving the pointer keeps the Host and its descriptors alive, so its unread bytes can still
      // be taken.
      gone_.push_back(std::move(*host));
      host = hosts_.erase(host);
    } else {
      ++host;
    }
  }
}

ControllerEnds::Host* ControllerEnds::Latest() {
  for (auto host = hosts_.rbegin(); host != hosts_.rend(); ++host) {
    if ((*host)->ends.replies) return host->get();
  }
  return nullptr;
}

std::optional<std::size_t> ControllerEnds::SendSome(std::string_view bytes) {
  std::lock_guard lock(mutex_);
  Update();
  Host* host = Latest();
  if (host == nullptr) return std::nullopt;
  for (;;) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error here; without it SIGPIPE
    // could end the test program.
    const ssize_t put =
        send(host->ends.replies.Get(), bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (put >= 0) return static_cast<std::size_t>(put);
    // A full buffer is reported as 0, which callers may retry, unlike nullopt.
    if (errno == EAGAIN) return 0;
    if (errno != EINTR) return std::nullopt;
  }
}

bool ControllerEnds::Send(std::string_view bytes, std::chrono::milliseconds bound) {
  const auto deadline = Clock::now() + bound;
  while (!bytes.empty()) {
    const std::optional<std::size_t> put = SendSome(bytes);
    if (!put) return false;
    bytes.remove_prefix(*put);
    if (bytes.empty()) break;
    // Checked after an attempt, so even a zero bound gets one try.
    if (Clock::now() >= deadline) return false;
    WaitForRoom(std::chrono::milliseconds(20));
  }
  return true;
}

void ControllerEnds::WaitForRoom(std::chrono::milliseconds bound) {
  // poll ignores a negative descriptor, so without a host this simply sleeps for the bound.
  int fd = -1;
  {
    std::lock_guard lock(mutex_);
    Update();
    if (Host* host = Latest()) fd = host->ends.replies.Get();
  }
  pollfd entry{fd, POLLOUT, 0};
  poll(&entry, 1, Milliseconds(bound));
}

bool ControllerEnds::AllRead() {
  std::lock_guard lock(mutex_);
  Update();
  Host* host = Latest();
  int unread = 0;
  // What the host has not read yet is still owed to this end's send buffer.
  return host == nullptr ||
         (ioctl(host->ends.replies.Get(), SIOCOUTQ, &unread) == 0 && unread == 0);
}

std::string ControllerEnds::TakeReceived(std::size_t most) {
  std::lock_guard lock(mutex_);
  Update();
  std::string taken;
  for (const auto* hosts : {&gone_, &hosts_}) {
    for (const auto& host : *hosts) {
      while (host->ends.commands && !host->ended && taken.size() < most) {
        char buffer[4096];
        // Bytes taken from the socket cannot be put back, so no more are read than fit: with
        // `most` 10 and 6 taken, 4 are asked for.
        const std::size_t want = std::min(sizeof buffer, most - taken.size());
        const ssize_t got = recv(host->ends.commands.Get(), buffer, want, MSG_DONTWAIT);
        if (got > 0) {
          taken.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
          // End of stream or a lasting error retires the host; EINTR falls through and tries
          // again.
          host->ended = true;
        } else if (errno == EAGAIN) {
          break;
        }
      }
    }
  }
  return taken;
}

void ControllerEnds::WaitForBytes(std::chrono::milliseconds bound) {
  std::vector<pollfd> entries{{device_.CommandListener(), POLLIN, 0},
                              {device_.ReplyListener(), POLLIN, 0}};
  {
    std::lock_guard lock(mutex_);
    Update();
    for (const auto* hosts : {&gone_, &hosts_}) {
      for (const auto& host : *hosts) {
        // A socket at its end stays readable, so polling an ended host would return at once each
        // time.
        if (host->ends.commands && !host->ended) {
          entries.push_back({host->ends.commands.Get(), POLLIN, 0});
        }
      }
    }
  }
  poll(entries.data(), entries.size(), Milliseconds(bound));
}

void ControllerEnds::RefuseWrites() {
  std::lock_guard lock(mutex_);
  refusing_ = true;
  Update();
}

}  // namespace test_support
