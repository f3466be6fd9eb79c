// The claim of the controller under Wine: the mutex in the session's namespace refuses a
// second claim in this process and in another (claim_holder.exe beside this program), and
// the system gives it up with a holder that is ended outright, as a crash ends it.
#include "controller_claim.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "k450sim_process.h"

namespace {

using controller_claim::Outcome;
using wine_test::SimProcess;

constexpr DWORD kBoundMs = 20000;

Outcome TakeHere(std::unique_ptr<controller_claim::Claim>& claim) {
  std::string detail;
  const Outcome outcome = controller_claim::Take(claim, detail);
  EXPECT_EQ(outcome == Outcome::kClaimed, detail.empty()) << detail;
  return outcome;
}

// claim_holder.exe's line: "claimed", "in-use DETAIL" or "failed DETAIL".
std::string HolderLine(SimProcess& holder) {
  return holder.Ready(kBoundMs) ? holder.DevicePath() : "(no line)";
}

TEST(ControllerClaim, ASecondClaimIsRefusedHereAndInAnotherProcess) {
  std::unique_ptr<controller_claim::Claim> mine;
  ASSERT_EQ(TakeHere(mine), Outcome::kClaimed);
  std::unique_ptr<controller_claim::Claim> second;
  EXPECT_EQ(TakeHere(second), Outcome::kInUse);
  EXPECT_EQ(second, nullptr);

  SimProcess other({}, "claim_holder.exe");
  EXPECT_EQ(HolderLine(other).rfind("in-use ", 0), 0U) << other.DevicePath();
  EXPECT_EQ(other.Stop(kBoundMs), 1);

  mine.reset();
  EXPECT_EQ(TakeHere(second), Outcome::kClaimed);
}

TEST(ControllerClaim, AnotherProcessHoldsItUntilItIsEndedOutright) {
  SimProcess holder({}, "claim_holder.exe");
  ASSERT_EQ(HolderLine(holder), "claimed");
  std::unique_ptr<controller_claim::Claim> mine;
  EXPECT_EQ(TakeHere(mine), Outcome::kInUse);

  holder.Kill();
  EXPECT_EQ(TakeHere(mine), Outcome::kClaimed);
}

}  // namespace
