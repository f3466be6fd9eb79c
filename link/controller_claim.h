// One program on one controller. Two programs that talk to one controller at once read each
// other's replies, so each program that opens the controller first claims it: the panel at
// start-up, a script at open. The claim is held until it is given up or the program ends,
// however it ends (the system frees it), so a crash never leaves the controller claimed.
//
// Linux: an exclusive lock on the file "in-use" in the device registry root, taken only in
// a root that the host side trusts (owned by this user, writable by nobody else, no link).
// Windows: a named mutex in the session's namespace.
#ifndef LINK_CONTROLLER_CLAIM_H
#define LINK_CONTROLLER_CLAIM_H

#include <memory>
#include <string>

namespace controller_claim {

// A claim held; giving it up is destroying it.
class Claim {
 public:
  virtual ~Claim() = default;
};

enum class Outcome {
  kClaimed,  // `claim` holds it
  kInUse,    // another program, or another claim of this one, holds it
  kFailed,   // it could not be taken; `detail` says why
};

// Claims the controller. Where there is no registry root yet (no controller has been
// published) there is nothing to claim, and a claim that holds nothing is given. Whatever
// `claim` held before is given up first, so that a program that claims again is not refused
// by its own earlier claim.
Outcome Take(std::unique_ptr<Claim>& claim, std::string& detail);

}  // namespace controller_claim

#endif
