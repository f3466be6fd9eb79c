/*
 * Builds a Session step by step; a failure at any step returns its result with the detail set and
 * leaves the caller's pointer untouched. What has been gained so far sits in two local owners, the
 * claim and the pipes guard, whose destructors undo it on an early return. Only when the identity
 * reply has the expected prefix do both pass to the Session, whose Close then ends them.
 */
#include "opening.h"

#include <string>
#include <string_view>
#include <utility>

#include "def_usb.h"
#include "identity_check.h"
#include "k450.h"
#include "library_result.h"
#include "line_framing.h"
#include "thread_detail.h"

namespace k450 {
namespace {

using identity_check::kIdentityQuery;
using identity_check::kSeriesPrefix;

// The driver connection, closed again unless released: the pipes that USBDrv_Open (or a
// failed one) left open.
class OpenPipes {
 public:
  OpenPipes() = default;
  OpenPipes(const OpenPipes&) = delete;
  OpenPipes& operator=(const OpenPipes&) = delete;
  ~OpenPipes() {
    if (!released_) def_usb::USBDrv_Close();
  }
  void Release() { released_ = true; }

 private:
  bool released_ = false;
};

// The identity as kept: no longer than a text the library gives.
std::string Kept(std::string identity) {
  // One byte of K450_TEXT_SIZE stays free for the terminating zero, so a buffer of K450_TEXT_SIZE
  // bytes holds any kept identity.
  if (identity.size() > K450_TEXT_SIZE - 1) identity.resize(K450_TEXT_SIZE - 1);
  return identity;
}

}  // namespace

std::int32_t OpenController(std::shared_ptr<Session>& session) {
  std::string detail;
  if (!def_usb::BindAll(detail)) return Fail(K450_E_LIBRARY, detail);
  if (!library_result::Succeeded(def_usb::USBDrv_Init())) {
    return Fail(K450_E_NO_CONTROLLER, "no controller found (USBDrv_Init failed)");
  }
  std::unique_ptr<controller_claim::Claim> claim;
  switch (controller_claim::Take(claim, detail)) {
    case controller_claim::Outcome::kClaimed:
      break;
    case controller_claim::Outcome::kInUse:
      return Fail(K450_E_IN_USE,
                  detail.empty() ? "the controller is in use by another program" : detail);
    case controller_claim::Outcome::kFailed:
      return Fail(K450_E_NO_CONTROLLER, "the controller cannot be claimed: " + detail);
  }
  // Declared after the claim and so destroyed before it: on a failure the driver connection closes
  // while the controller is still claimed.
  OpenPipes pipes;
  if (!library_result::Succeeded(def_usb::USBDrv_Open())) {
    return Fail(K450_E_NO_CONTROLLER, "the controller cannot be opened (USBDrv_Open failed)");
  }
  if (line_framing::SendLine(kIdentityQuery) == 0) {
    return Fail(K450_E_SEND, std::string("the line not sent: ") + kIdentityQuery);
  }
  std::string identity;
  if (!line_framing::ReceiveLine(identity)) {
    return Fail(K450_E_NO_CONTROLLER, std::string("the line sent: ") + kIdentityQuery +
                                          "; no whole reply, what came: \"" + identity + "\"");
  }
  if (!std::string_view(identity).starts_with(kSeriesPrefix)) {
    return Fail(K450_E_NOT_K4, std::string("the reply to ") + kIdentityQuery + ": \"" + identity +
                                   "\" does not begin with " + kSeriesPrefix);
  }
  // Without this the guard would close the connection on return, under the new Session.
  pipes.Release();
  session = std::make_shared<Session>(std::move(claim), Kept(std::move(identity)));
  return K450_OK;
}

}  // namespace k450
