// The device's pipes as files: open, synchronous read and write, close.
//
// A path opens only when it is a device path below the trusted root, a "\" and the name of a
// pipe of a device that is served; the handle is a connection to that pipe's socket, made
// through the checked directory to a listener of this user. The connection is the host's
// session: nothing that an earlier host left reaches it, and once the publisher has gone its
// end is closed, so every transfer fails at once and stays failed whoever publishes next.
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "device_registry.h"
#include "fault_injection.h"
#include "socket_at.h"
#include "unique_fd.h"
#include "windows_api.h"

namespace {

using Clock = std::chrono::steady_clock;

struct PipeHandle {
  static constexpr std::uint32_t kMagic = 0x50495045;  // "PIPE"
  std::uint32_t magic = kMagic;
  platform::UniqueFd connection;
};

PipeHandle* AsPipe(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
  auto* pipe = static_cast<PipeHandle*>(handle);
  return pipe->magic == PipeHandle::kMagic ? pipe : nullptr;
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

HANDLE FailOpen(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

// The publisher's end is closed (it withdrew or died) or in error.
constexpr short kGone = POLLRDHUP | POLLHUP | POLLERR;

bool PublisherGone(const PipeHandle& pipe) {
  pollfd entry{pipe.connection.Get(), POLLRDHUP, 0};
  return poll(&entry, 1, 0) > 0 && (entry.revents & kGone) != 0;
}

// Waits until the connection is ready for `events`, the publisher's end has gone or the
// deadline passes. Returns the ready events, or 0 with the error set.
short WaitReady(const PipeHandle& pipe, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd entry{pipe.connection.Get(), static_cast<short>(events | POLLRDHUP), 0};
    const int ready = poll(&entry, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) {
      SetLastError(ERROR_GEN_FAILURE);
      return 0;
    }
    if ((entry.revents & kGone) != 0) {
      SetLastError(ERROR_DEVICE_NOT_CONNECTED);
      return 0;
    }
    if (ready > 0) return entry.revents;
    SetLastError(ERROR_SEM_TIMEOUT);
    return 0;
  }
}

// The error of a transfer that failed with `error`.
BOOL FailTransfer(int error) {
  return Fail(error == EPIPE || error == ECONNRESET ? ERROR_DEVICE_NOT_CONNECTED
                                                    : ERROR_GEN_FAILURE);
}

}  // namespace

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD /*dwShareMode*/,
                   LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, DWORD dwCreationDisposition,
                   DWORD /*dwFlagsAndAttributes*/, HANDLE /*hTemplateFile*/) {
  if (lpFileName == nullptr || dwCreationDisposition != OPEN_EXISTING ||
      dwDesiredAccess != (GENERIC_READ | GENERIC_WRITE)) {
    return FailOpen(ERROR_INVALID_PARAMETER);
  }
  // The library puts one "\" between the device path and the pipe's name. That one is the
  // separator; every other character, "\" included, belongs to a name of the device path.
  const std::string_view path = lpFileName;
  const std::size_t separator = path.rfind('\\');
  if (separator == std::string_view::npos) return FailOpen(ERROR_FILE_NOT_FOUND);
  const std::string pipeName(path.substr(separator + 1));
  if (pipeName != platform::kHostToDevicePipe && pipeName != platform::kDeviceToHostPipe) {
    return FailOpen(ERROR_FILE_NOT_FOUND);
  }
  const platform::UniqueFd device = platform::OpenDeviceDirectory(path.substr(0, separator));
  if (!device || !platform::IsServed(device.Get())) return FailOpen(ERROR_FILE_NOT_FOUND);
  platform::UniqueFd connection = platform::ConnectAt(device.Get(), pipeName.c_str());
  if (!connection) {
    return FailOpen(errno == EACCES   ? ERROR_ACCESS_DENIED
                    : errno == EAGAIN ? ERROR_GEN_FAILURE
                                      : ERROR_FILE_NOT_FOUND);
  }
  auto* pipe = new (std::nothrow) PipeHandle{PipeHandle::kMagic, std::move(connection)};
  if (pipe == nullptr) return FailOpen(ERROR_NOT_ENOUGH_MEMORY);
  return pipe;
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
              LPDWORD lpNumberOfBytesRead, LPOVERLAPPED lpOverlapped) {
  PipeHandle* pipe = AsPipe(hFile);
  if (pipe == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if (lpOverlapped != nullptr || lpNumberOfBytesRead == nullptr) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  *lpNumberOfBytesRead = 0;
  if (nNumberOfBytesToRead == 0)
    return PublisherGone(*pipe) ? Fail(ERROR_DEVICE_NOT_CONNECTED) : TRUE;
  const auto deadline = Clock::now() + platform::kPipeTimeout;
  for (;;) {
    if (WaitReady(*pipe, POLLIN, deadline) == 0) return FALSE;
    const ssize_t got = recv(pipe->connection.Get(), lpBuffer, nNumberOfBytesToRead, MSG_DONTWAIT);
    if (got > 0) {
      *lpNumberOfBytesRead = static_cast<DWORD>(got);
      return TRUE;
    }
    if (got == 0) return Fail(ERROR_DEVICE_NOT_CONNECTED);
    if (errno != EAGAIN && errno != EINTR) return FailTransfer(errno);
  }
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped) {
  PipeHandle* pipe = AsPipe(hFile);
  if (pipe == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if (lpOverlapped != nullptr || lpNumberOfBytesWritten == nullptr) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  *lpNumberOfBytesWritten = 0;
  // A send to a publisher that has gone fails by itself; a write of nothing only asks.
  if (nNumberOfBytesToWrite == 0) {
    return PublisherGone(*pipe) ? Fail(ERROR_DEVICE_NOT_CONNECTED) : TRUE;
  }
  const auto* bytes = static_cast<const unsigned char*>(lpBuffer);
  const auto deadline = Clock::now() + platform::kPipeTimeout;
  // Most writes find room at once; the wait is for a connection that is full.
  DWORD moved = 0;
  while (moved < nNumberOfBytesToWrite) {
    const ssize_t put = send(pipe->connection.Get(), bytes + moved, nNumberOfBytesToWrite - moved,
                             MSG_DONTWAIT | MSG_NOSIGNAL);
    if (put > 0) {
      moved += static_cast<DWORD>(put);
      *lpNumberOfBytesWritten = moved;
    } else if (put < 0 && errno == EAGAIN) {
      if (WaitReady(*pipe, POLLOUT, deadline) == 0) return FALSE;
    } else if (put < 0 && errno != EINTR) {
      return FailTransfer(errno);
    }
  }
  return TRUE;
}

BOOL CloseHandle(HANDLE hObject) {
  PipeHandle* pipe = AsPipe(hObject);
  if (pipe == nullptr) return Fail(ERROR_INVALID_HANDLE);
  // The result of closing the connection is the call's.
  const bool closed = close(pipe->connection.Release()) == 0;
  pipe->magic = 0;
  delete pipe;
  if (!closed || PLATFORM_FAULT(kCloseHandle)) return Fail(ERROR_GEN_FAILURE);
  return TRUE;
}
