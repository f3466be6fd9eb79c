// Another program on the controller, for the tests: takes the claim (under the registry root
// of its environment on Linux) and writes one line, "claimed", "in-use DETAIL" or "failed
// DETAIL". Having claimed, it holds the claim until it is ended: by a signal on Linux, by the
// end of its standard input on Windows (where the tests start it with --stop-on-eof, which
// it takes and ignores) or by termination. Otherwise it ends at once with status 1.
#ifdef _WIN32
#include <iostream>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <memory>
#include <string>

#include "controller_claim.h"

int main() {
  std::unique_ptr<controller_claim::Claim> claim;
  std::string detail;
  const controller_claim::Outcome outcome = controller_claim::Take(claim, detail);
  switch (outcome) {
    case controller_claim::Outcome::kClaimed:
      std::printf("claimed\n");
      break;
    case controller_claim::Outcome::kInUse:
      std::printf("in-use %s\n", detail.c_str());
      break;
    case controller_claim::Outcome::kFailed:
      std::printf("failed %s\n", detail.c_str());
      break;
  }
  std::fflush(stdout);
  if (outcome != controller_claim::Outcome::kClaimed) return 1;
#ifdef _WIN32
  for (std::string line; std::getline(std::cin, line);) {
  }
  return 0;
#else
  for (;;) pause();
#endif
}
