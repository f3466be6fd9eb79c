// The claim of the controller under a private registry root: a second claim refused, in this
// process and in another (the claim_holder program); a holder killed outright leaves the
// claim free at once; no root, nothing to hold; an entry "in-use" that is not a regular file
// of this user, and a root that the host side would not trust, refused without following,
// changing or waiting on anything.
#include "controller_claim.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "case_name.h"
#include "file_text.h"
#include "generous_bound.h"
#include "private_root_test.h"
#include "sim_process.h"

namespace {

namespace fs = std::filesystem;
using controller_claim::Outcome;
using test_support::PrintTo;

constexpr const char* kInUse = "in-use";
// A user and group that the test's user is not.
constexpr uid_t kOtherUser = 65534;

struct Taken {
  Outcome outcome = Outcome::kFailed;
  std::unique_ptr<controller_claim::Claim> claim;
  std::string detail;
};

// A claim taken on a thread of its own, so that a claim that waits fails the test instead
// of hanging it; nothing when it has not returned within the bound.
std::optional<Taken> TakeWithin(std::chrono::seconds bound = test_support::kGenerousBound) {
  auto done = std::make_shared<std::promise<Taken>>();
  std::future<Taken> taken = done->get_future();
  std::thread([done] {
    Taken result;
    result.outcome = controller_claim::Take(result.claim, result.detail);
    done->set_value(std::move(result));
  }).detach();
  if (taken.wait_for(bound) != std::future_status::ready) return std::nullopt;
  return taken.get();
}

// claim_holder, run in the test's environment: the line it wrote (without "\n").
class Holder {
 public:
  Holder() : process_(CLAIM_HOLDER_PATH, {}) {
    if (process_.Ready()) line_ = process_.DevicePath();
  }
  const std::string& Line() const { return line_; }
  test_support::SimProcess& Process() { return process_; }

 private:
  test_support::SimProcess process_;
  std::string line_ = "(no line)";
};

// A directory of the test's own outside the root, removed with its contents.
class Elsewhere {
 public:
  Elsewhere() {
    std::string pattern = (fs::temp_directory_path() / "stgclaim-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  Elsewhere(const Elsewhere&) = delete;
  Elsewhere& operator=(const Elsewhere&) = delete;
  ~Elsewhere() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Each entry and what it holds (a regular file's text), to see that nothing changed.
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(path_)) {
      entries[entry.path().filename().string()] =
          entry.is_regular_file() ? test_support::ReadFileText(entry.path().string()) : "";
    }
    return entries;
  }

 private:
  std::string path_;
};

mode_t TypeOf(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// Who takes the claim first, and who comes second and is refused.
struct RefusalCase {
  const char* name;
  bool firstElsewhere;   // the first claim is claim_holder's, else this process's
  bool secondElsewhere;  // the second is claim_holder's, else this process's
};

const RefusalCase kRefusals[] = {
    {"SecondClaimOfThisProcess", false, false},
    {"ThisProcessAfterAnother", true, false},
    {"AnotherProcessAfterThisOne", false, true},
};

using Refusal = test_support::PrivateRootTestWithParam<RefusalCase>;

TEST_P(Refusal, TheSecondIsRefusedUntilTheFirstGivesItUp) {
  const RefusalCase& c = GetParam();
  std::unique_ptr<Holder> firstHolder;
  std::optional<Taken> first;
  if (c.firstElsewhere) {
    firstHolder = std::make_unique<Holder>();
    ASSERT_EQ(firstHolder->Line(), "claimed");
  } else {
    first = TakeWithin();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->outcome, Outcome::kClaimed) << first->detail;
    ASSERT_NE(first->claim, nullptr);
  }
  EXPECT_EQ(TypeOf(root_.File(kInUse)), S_IFREG);

  if (c.secondElsewhere) {
    Holder second;
    EXPECT_EQ(second.Line().rfind("in-use ", 0), 0U) << second.Line();
    // Refused, it ends by itself (signal 0 only waits for that).
    const int status = second.Process().Stop(0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  } else {
    const std::optional<Taken> second = TakeWithin();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->outcome, Outcome::kInUse);
    EXPECT_EQ(second->claim, nullptr);
    EXPECT_NE(second->detail.find(root_.File(kInUse)), std::string::npos) << second->detail;
  }

  // Given up, it is free for whoever comes next.
  if (firstHolder) {
    ASSERT_TRUE(WIFSIGNALED(firstHolder->Process().Stop(SIGTERM)));
  } else {
    first->claim.reset();
  }
  const std::optional<Taken> next = TakeWithin();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->outcome, Outcome::kClaimed) << next->detail;
}

INSTANTIATE_TEST_SUITE_P(Claims, Refusal, testing::ValuesIn(kRefusals), test_support::CaseName());

using ClaimTakenAgain = test_support::PrivateRootTest;

TEST_F(ClaimTakenAgain, GivesUpTheOneHeldBeforeAndIsNotRefusedByIt) {
  std::unique_ptr<controller_claim::Claim> claim;
  std::string detail;
  ASSERT_EQ(controller_claim::Take(claim, detail), Outcome::kClaimed) << detail;
  EXPECT_EQ(controller_claim::Take(claim, detail), Outcome::kClaimed) << detail;
  ASSERT_NE(claim, nullptr);
  std::unique_ptr<controller_claim::Claim> other;
  EXPECT_EQ(controller_claim::Take(other, detail), Outcome::kInUse);
}

using ClaimOfAProgramThatDies = test_support::PrivateRootTest;

TEST_F(ClaimOfAProgramThatDies, IsFreeAtOnceAfterSigkill) {
  Holder holder;
  ASSERT_EQ(holder.Line(), "claimed");
  const std::optional<Taken> whileHeld = TakeWithin();
  ASSERT_TRUE(whileHeld);
  ASSERT_EQ(whileHeld->outcome, Outcome::kInUse);

  const int status = holder.Process().Stop(SIGKILL);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  // No wait and no retry: the system gave it up with the process.
  const std::optional<Taken> after = TakeWithin();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->outcome, Outcome::kClaimed) << after->detail;
}

using ClaimWithoutRoot = test_support::PrivateRootTest;

TEST_F(ClaimWithoutRoot, HoldsNothingAndMakesNoRoot) {
  const std::string absent = root_.File("not-yet");
  setenv("STGLINK_DEVICE_ROOT", absent.c_str(), 1);
  for (int claim = 0; claim < 2; ++claim) {
    const std::optional<Taken> taken = TakeWithin();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->outcome, Outcome::kClaimed) << taken->detail;
    EXPECT_NE(taken->claim, nullptr);
    EXPECT_EQ(taken->detail, "");
  }
  EXPECT_EQ(TypeOf(absent), 0U);
}

// Something named "in-use" in the root that is no regular file of this user.
struct HostileEntryCase {
  const char* name;
  // Plants it, with anything it points to in `elsewhere`; false when this machine cannot.
  bool (*plant)(const std::string& entry, const Elsewhere& elsewhere);
  mode_t type;         // what it is, and stays
  const char* detail;  // what the refusal says it is
};

const HostileEntryCase kHostileEntries[] = {
    {"LinkToAFileElsewhere",
     [](const std::string& entry, const Elsewhere& elsewhere) {
       std::ofstream(elsewhere.File("target")) << "not to be touched";
       return symlink(elsewhere.File("target").c_str(), entry.c_str()) == 0;
     },
     S_IFLNK, "a symbolic link"},
    {"LinkToNothingYet",
     [](const std::string& entry, const Elsewhere& elsewhere) {
       return symlink(elsewhere.File("made-through-the-link").c_str(), entry.c_str()) == 0;
     },
     S_IFLNK, "a symbolic link"},
    {"Fifo",
     [](const std::string& entry, const Elsewhere&) { return mkfifo(entry.c_str(), 0600) == 0; },
     S_IFIFO, "a FIFO"},
    {"Directory",
     [](const std::string& entry, const Elsewhere&) { return mkdir(entry.c_str(), 0700) == 0; },
     S_IFDIR, "a directory"},
    {"FileOfAnotherUser",
     [](const std::string& entry, const Elsewhere&) {
       std::ofstream(entry) << "";
       return chown(entry.c_str(), kOtherUser, kOtherUser) == 0;
     },
     S_IFREG, "belongs to another user"},
};

using HostileEntry = test_support::PrivateRootTestWithParam<HostileEntryCase>;

TEST_P(HostileEntry, IsRefusedAndLeftAsItIs) {
  const HostileEntryCase& c = GetParam();
  const Elsewhere elsewhere;
  const std::string entry = root_.File(kInUse);
  if (!c.plant(entry, elsewhere)) GTEST_SKIP() << "cannot plant it here";
  const auto before = elsewhere.Contents();

  const std::optional<Taken> taken = TakeWithin();
  ASSERT_TRUE(taken) << "the claim waited";
  EXPECT_EQ(taken->outcome, Outcome::kFailed);
  EXPECT_EQ(taken->claim, nullptr);
  EXPECT_NE(taken->detail.find(entry), std::string::npos) << taken->detail;
  EXPECT_NE(taken->detail.find(c.detail), std::string::npos) << taken->detail;
  EXPECT_EQ(TypeOf(entry), c.type);
  EXPECT_EQ(elsewhere.Contents(), before);
}

INSTANTIATE_TEST_SUITE_P(Entries, HostileEntry, testing::ValuesIn(kHostileEntries),
                         test_support::CaseName());

// A root that the transport's host side would not list a device from.
struct UnsafeRootCase {
  const char* name;
  // Spoils the root `root` (or names another), with anything it needs in `elsewhere`: the
  // root to name; nothing when this machine cannot.
  std::optional<std::string> (*spoil)(const std::string& root, const Elsewhere& elsewhere);
  const char* detail;
};

const UnsafeRootCase kUnsafeRoots[] = {
    {"WritableByOthers",
     [](const std::string& root, const Elsewhere&) -> std::optional<std::string> {
       chmod(root.c_str(), 0777);
       return root;
     },
     "not a directory of this user"},
    {"WritableByTheGroup",
     [](const std::string& root, const Elsewhere&) -> std::optional<std::string> {
       chmod(root.c_str(), 0770);
       return root;
     },
     "not a directory of this user"},
    {"OfAnotherUser",
     [](const std::string& root, const Elsewhere&) -> std::optional<std::string> {
       if (chown(root.c_str(), kOtherUser, kOtherUser) != 0) return std::nullopt;
       return root;
     },
     "not a directory of this user"},
    {"LinkToTheRoot",
     [](const std::string& root, const Elsewhere& elsewhere) -> std::optional<std::string> {
       symlink(root.c_str(), elsewhere.File("root").c_str());
       return elsewhere.File("root");
     },
     "is a link"},
    {"RegularFile",
     [](const std::string&, const Elsewhere& elsewhere) -> std::optional<std::string> {
       std::ofstream(elsewhere.File("root")) << "";
       return elsewhere.File("root");
     },
     "not a directory"},
    {"NameWithDotDot",
     [](const std::string& root, const Elsewhere&) -> std::optional<std::string> {
       return root + "/../" + fs::path(root).filename().string();
     },
     "\"..\""},
};

using UnsafeRoot = test_support::PrivateRootTestWithParam<UnsafeRootCase>;

TEST_P(UnsafeRoot, IsRefusedAndNothingIsMadeInIt) {
  const UnsafeRootCase& c = GetParam();
  const Elsewhere elsewhere;
  const std::optional<std::string> named = c.spoil(root_.Path(), elsewhere);
  if (!named) GTEST_SKIP() << "cannot spoil it here";
  setenv("STGLINK_DEVICE_ROOT", named->c_str(), 1);

  const std::optional<Taken> taken = TakeWithin();
  ASSERT_TRUE(taken) << "the claim waited";
  EXPECT_EQ(taken->outcome, Outcome::kFailed);
  EXPECT_EQ(taken->claim, nullptr);
  EXPECT_NE(taken->detail.find(c.detail), std::string::npos) << taken->detail;
  EXPECT_EQ(TypeOf(root_.File(kInUse)), 0U);
  chmod(root_.Path().c_str(), 0700);
}

INSTANTIATE_TEST_SUITE_P(Roots, UnsafeRoot, testing::ValuesIn(kUnsafeRoots),
                         test_support::CaseName());

}  // namespace
