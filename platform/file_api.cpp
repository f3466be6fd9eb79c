// The device's pipes as files: open, synchronous read and write, close.
//
// A path opens only when it is a device path below the trusted root, a "\", and the name
// of a pipe that is a FIFO, of a device that is being served. A pipe handle keeps the FIFO
// and the presence file of that publication open. Every transfer first checks that the
// publisher still serves that publication (see presence.h), and waits for the FIFO in short
// slices so that a publisher that goes away ends a waiting transfer at once instead of after
// the pipe time-out. Each open begins a new host session (see host_session.h): what an
// earlier host left in either pipe is gone before the handle is given out.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "device_registry.h"
#include "entry_at.h"
#include "fault_injection.h"
#include "host_session.h"
#include "unique_fd.h"
#include "windows_api.h"

namespace {

using Clock = std::chrono::steady_clock;

// How often a waiting transfer looks whether the device is still there.
constexpr std::chrono::milliseconds kPresenceSlice{20};

struct PipeHandle {
  static constexpr std::uint32_t kMagic = 0x50495045;  // "PIPE"
  std::uint32_t magic = kMagic;
  platform::UniqueFd fifo;
  platform::PresenceWatch presence;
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

bool StillPresent(PipeHandle& pipe) { return pipe.presence.Served(); }

// Waits until the FIFO is ready for `events`, the device is gone or the deadline
// passes. Returns the ready events, or 0 with the error set.
short WaitReady(PipeHandle& pipe, short events, Clock::time_point deadline) {
  for (;;) {
    if (!StillPresent(pipe)) {
      SetLastError(ERROR_DEVICE_NOT_CONNECTED);
      return 0;
    }
    const auto now = Clock::now();
    if (now >= deadline) {
      SetLastError(ERROR_SEM_TIMEOUT);
      return 0;
    }
    const auto slice = std::min<Clock::duration>(deadline - now, kPresenceSlice);
    pollfd entry{pipe.fifo.Get(), events, 0};
    const int timeoutMs =
        static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(slice).count());
    const int ready = poll(&entry, 1, timeoutMs);
    if (ready < 0 && errno != EINTR) {
      SetLastError(ERROR_GEN_FAILURE);
      return 0;
    }
    if (ready > 0) return entry.revents;
  }
}

// The FIFO `name` in the open device directory `device`, opened without waiting, when it is
// a FIFO and not a link; no descriptor otherwise.
platform::UniqueFd OpenPipeAt(int device, const std::string& name) {
  // O_RDWR never blocks on a FIFO.
  return platform::OpenEntryAt(device, name.c_str(), S_IFIFO,
                               O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
}

HANDLE FailOpen(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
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
  if (!device) return FailOpen(ERROR_FILE_NOT_FOUND);

  // Only the pipes of a device that is being served open, and the handle keeps the
  // presence file of that publication.
  platform::PresenceWatch presence(device.Get());
  if (!presence.Locked()) return FailOpen(ERROR_FILE_NOT_FOUND);
  platform::UniqueFd fifo = OpenPipeAt(device.Get(), pipeName);
  // The publisher may have gone, and another made new pipes, while the FIFO was opened.
  if (!fifo || !presence.Locked()) return FailOpen(ERROR_FILE_NOT_FOUND);
  if (!platform::BeginHostSession(device.Get(), Clock::now() + platform::kPipeTimeout)) {
    return FailOpen(ERROR_GEN_FAILURE);
  }

  auto* pipe =
      new (std::nothrow) PipeHandle{PipeHandle::kMagic, std::move(fifo), std::move(presence)};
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
    return StillPresent(*pipe) ? TRUE : Fail(ERROR_DEVICE_NOT_CONNECTED);
  const auto deadline = Clock::now() + platform::kPipeTimeout;
  for (;;) {
    const short ready = WaitReady(*pipe, POLLIN, deadline);
    if (ready == 0) return FALSE;
    if ((ready & POLLIN) == 0) return Fail(ERROR_GEN_FAILURE);
    const ssize_t got = read(pipe->fifo.Get(), lpBuffer, nNumberOfBytesToRead);
    if (got > 0) {
      *lpNumberOfBytesRead = static_cast<DWORD>(got);
      return TRUE;
    }
    if (got < 0 && errno != EAGAIN && errno != EINTR) return Fail(ERROR_GEN_FAILURE);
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
  const auto* bytes = static_cast<const unsigned char*>(lpBuffer);
  const auto deadline = Clock::now() + platform::kPipeTimeout;
  if (!StillPresent(*pipe)) return Fail(ERROR_DEVICE_NOT_CONNECTED);
  // Most writes find room at once; the wait is for a pipe that is full.
  DWORD moved = 0;
  while (moved < nNumberOfBytesToWrite) {
    const ssize_t put = write(pipe->fifo.Get(), bytes + moved, nNumberOfBytesToWrite - moved);
    if (put > 0) {
      moved += static_cast<DWORD>(put);
      *lpNumberOfBytesWritten = moved;
      continue;
    }
    if (put < 0 && errno != EAGAIN && errno != EINTR) return Fail(ERROR_GEN_FAILURE);
    const short ready = WaitReady(*pipe, POLLOUT, deadline);
    if (ready == 0) return FALSE;
    if ((ready & POLLOUT) == 0) return Fail(ERROR_GEN_FAILURE);
  }
  return TRUE;
}

BOOL CloseHandle(HANDLE hObject) {
  PipeHandle* pipe = AsPipe(hObject);
  if (pipe == nullptr) return Fail(ERROR_INVALID_HANDLE);
  // The result of closing the pipe is the call's; the presence file goes with the handle.
  const bool closed = close(pipe->fifo.Release()) == 0;
  pipe->magic = 0;
  delete pipe;
  if (!closed || PLATFORM_FAULT(kCloseHandle)) return Fail(ERROR_GEN_FAILURE);
  return TRUE;
}
