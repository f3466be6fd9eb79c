#include "controller_claim.h"

#ifdef _WIN32

#include <windows.h>

namespace controller_claim {
namespace {

// The session's namespace: the programs of the operator who sits at the controller see
// one another, and nothing of another session can hold the name against them.
constexpr const wchar_t* kMutexName = L"Local\\VELTRA.K450.Controller.InUse";

// The mutex is never owned: its existence is the claim, and it goes with the last handle,
// which the system closes when the process ends, however it ends.
class HeldMutex final : public Claim {
 public:
  explicit HeldMutex(HANDLE mutex) : mutex_(mutex) {}
  HeldMutex(const HeldMutex&) = delete;
  HeldMutex& operator=(const HeldMutex&) = delete;
  ~HeldMutex() override { CloseHandle(mutex_); }

 private:
  HANDLE mutex_;
};

}  // namespace

Outcome Take(std::unique_ptr<Claim>& claim, std::string& detail) {
  claim.reset();
  detail.clear();
  HANDLE mutex = CreateMutexW(nullptr, FALSE, kMutexName);
  const DWORD error = GetLastError();
  if (mutex != nullptr && error == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    detail = "another program holds the controller (its mutex exists already)";
    return Outcome::kInUse;
  }
  if (mutex == nullptr) {
    if (error == ERROR_ACCESS_DENIED) {
      // It exists, created by a program with other rights (an elevated one).
      detail = "another program holds the controller (its mutex exists, with other rights)";
      return Outcome::kInUse;
    }
    detail =
        "the controller's mutex could not be created (error " + std::to_string(error) +
        (error == ERROR_INVALID_HANDLE ? ": the name is taken by an object of another kind)" : ")");
    return Outcome::kFailed;
  }
  claim = std::make_unique<HeldMutex>(mutex);
  return Outcome::kClaimed;
}

}  // namespace controller_claim

#else

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "entry_at.h"
#include "registry_root.h"
#include "unique_fd.h"

namespace controller_claim {
namespace {

constexpr const char* kInUseFile = "in-use";
// Never follows a link, never waits on a FIFO or a device, never becomes a terminal's.
constexpr int kOpenFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Nothing to hold: no controller has been published under the root yet.
class HeldNothing final : public Claim {};

// The lock goes with the descriptor, which the system closes when the process ends.
class LockedFile final : public Claim {
 public:
  explicit LockedFile(platform::UniqueFd file) : file_(std::move(file)) {}

 private:
  platform::UniqueFd file_;
};

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

const char* KindOf(mode_t mode) {
  switch (mode & S_IFMT) {
    case S_IFLNK:
      return "a symbolic link";
    case S_IFDIR:
      return "a directory";
    case S_IFIFO:
      return "a FIFO";
    case S_IFSOCK:
      return "a socket";
    case S_IFCHR:
    case S_IFBLK:
      return "a device";
    default:
      return "not a regular file";
  }
}

// The file "in-use" of the open root `root`: made anew (mode 0600) when there is none,
// else opened when it is a regular file of this user and not a link; no descriptor and
// `detail` otherwise. `path` names it in the detail.
platform::UniqueFd OpenInUseFile(int root, const std::string& path, std::string& detail) {
  // Twice at most: an entry made or removed between the look and the open is looked at again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    struct stat named {};
    if (fstatat(root, kInUseFile, &named, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) {
        detail = "cannot look at " + Quoted(path) + ": " + std::strerror(errno);
        return {};
      }
      platform::UniqueFd made(openat(root, kInUseFile, kOpenFlags | O_CREAT | O_EXCL, 0600));
      if (made) return made;
      if (errno == EEXIST) continue;
      detail = "cannot make " + Quoted(path) + ": " + std::strerror(errno);
      return {};
    }
    if (!S_ISREG(named.st_mode)) {
      detail = Quoted(path) + " is " + KindOf(named.st_mode) +
               ", not a regular file: remove it and try again";
      return {};
    }
    if (named.st_uid != geteuid()) {
      detail = Quoted(path) + " belongs to another user (uid " + std::to_string(named.st_uid) +
               "): remove it and try again";
      return {};
    }
    errno = 0;
    platform::UniqueFd opened = platform::OpenEntryAt(root, kInUseFile, S_IFREG, kOpenFlags);
    if (opened) return opened;
    if (errno == ENOENT) continue;
    detail = "cannot open " + Quoted(path) + ": it changed while it was opened";
    return {};
  }
  detail = "cannot open " + Quoted(path) + ": it keeps changing";
  return {};
}

}  // namespace

Outcome Take(std::unique_ptr<Claim>& claim, std::string& detail) {
  claim.reset();
  detail.clear();
  const std::string named = platform::DeviceRoot();
  const std::optional<std::string> plain = platform::PlainRoot(named);
  if (!plain) {
    detail = "the device registry root " + Quoted(named) + " is empty or has a \"..\" component";
    return Outcome::kFailed;
  }
  platform::UniqueFd root = platform::OpenTrustedRoot(*plain);
  if (!root) {
    struct stat info {};
    if (lstat(plain->c_str(), &info) != 0 && errno == ENOENT) {
      claim = std::make_unique<HeldNothing>();
      return Outcome::kClaimed;
    }
    // It may have been made between the open and the look.
    root = platform::OpenTrustedRoot(*plain);
    if (!root) {
      detail = "the device registry root " + Quoted(*plain) +
               " is a link, or not a directory of this user that only this user can write";
      return Outcome::kFailed;
    }
  }
  const std::string path = platform::JoinPath(*plain, kInUseFile);
  platform::UniqueFd file = OpenInUseFile(root.Get(), path, detail);
  if (!file) return Outcome::kFailed;
  int locked;
  do {
    locked = flock(file.Get(), LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    if (errno == EWOULDBLOCK) {
      detail = "another program holds the controller (the lock on " + Quoted(path) + ")";
      return Outcome::kInUse;
    }
    detail = "cannot lock " + Quoted(path) + ": " + std::strerror(errno);
    return Outcome::kFailed;
  }
  claim = std::make_unique<LockedFile>(std::move(file));
  return Outcome::kClaimed;
}

}  // namespace controller_claim

#endif
