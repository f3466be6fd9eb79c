// The device's pipes as files: open, synchronous read and write, close.
//
// A pipe handle keeps the FIFO and the device's presence file open. Every transfer
// first checks that the publisher still holds its presence lock, and waits for the
// FIFO in short slices so that a publisher that goes away ends a waiting transfer at
// once instead of after the pipe time-out.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <new>
#include <string>

#include "device_registry.h"
#include "fault_injection.h"
#include "windows_api.h"

namespace {

using Clock = std::chrono::steady_clock;

// How often a waiting transfer looks whether the device is still there.
constexpr std::chrono::milliseconds kPresenceSlice{20};

struct PipeHandle {
  static constexpr std::uint32_t kMagic = 0x50495045;  // "PIPE"
  std::uint32_t magic = kMagic;
  int fifo = -1;
  int presence = -1;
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

// The publisher holds an exclusive lock on the presence file while it serves; a shared
// lock is granted only once it is gone.
bool StillPresent(const PipeHandle& pipe) {
  if (flock(pipe.presence, LOCK_SH | LOCK_NB) == 0) {
    flock(pipe.presence, LOCK_UN);
    return false;
  }
  return errno == EWOULDBLOCK;
}

// Waits until the FIFO is ready for `events`, the device is gone or the deadline
// passes. Returns the ready events, or 0 with the error set.
short WaitReady(const PipeHandle& pipe, short events, Clock::time_point deadline) {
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
    pollfd entry{pipe.fifo, events, 0};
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

// Windows accepts both separators; the device paths here use "/".
std::string PosixPath(LPCSTR name) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD /*dwShareMode*/,
                   LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, DWORD dwCreationDisposition,
                   DWORD /*dwFlagsAndAttributes*/, HANDLE /*hTemplateFile*/) {
  if (lpFileName == nullptr || dwCreationDisposition != OPEN_EXISTING ||
      dwDesiredAccess != (GENERIC_READ | GENERIC_WRITE)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const std::string path = PosixPath(lpFileName);
  const std::size_t slash = path.rfind('/');
  if (path.empty() || slash == std::string::npos) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  const std::string device = path.substr(0, slash);

  auto* pipe = new (std::nothrow) PipeHandle;
  if (pipe == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
  // Only the pipes of a device that is being served open. O_RDWR never blocks on a FIFO.
  const std::string presencePath = device + "/" + platform::kPresenceFile;
  pipe->presence = open(presencePath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  struct stat info {};
  if (pipe->presence >= 0 && StillPresent(*pipe)) {
    pipe->fifo = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  }
  if (pipe->fifo < 0 || fstat(pipe->fifo, &info) != 0 || !S_ISFIFO(info.st_mode)) {
    if (pipe->fifo >= 0) close(pipe->fifo);
    if (pipe->presence >= 0) close(pipe->presence);
    delete pipe;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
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
    const ssize_t got = read(pipe->fifo, lpBuffer, nNumberOfBytesToRead);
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
    const ssize_t put = write(pipe->fifo, bytes + moved, nNumberOfBytesToWrite - moved);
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
  const bool closed = close(pipe->fifo) == 0;
  close(pipe->presence);
  pipe->magic = 0;
  delete pipe;
  if (!closed || platform::TakeFault(platform::Fault::kCloseHandle)) return Fail(ERROR_GEN_FAILURE);
  return TRUE;
}
