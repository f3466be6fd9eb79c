/*
 * Derives flags and text from the same three registers independently: StatusFlags tests single
 * bits, with MovingBySB1 deciding the moving flag, while StatusTextOf leaves the choice to
 * status_decision::StatusText.
 */
#include "axis_status.h"

#include "k450.h"
#include "status_decision.h"

namespace k450 {

// The header writes these flags as plain numbers and so needs no k450.h; a K450_STATUS_ value that
// differs stops the build here.
static_assert(kLimitFlags == (K450_STATUS_CW_LIMIT | K450_STATUS_CCW_LIMIT |
                              K450_STATUS_CW_SOFT_LIMIT | K450_STATUS_CCW_SOFT_LIMIT));

bool MovingBySB1(std::int16_t sb1) {
  return (sb1 & (status_decision::kSB1Moving | status_decision::kSB1OriginDetection)) != 0;
}

std::int32_t StatusFlags(const AxisStatus& status) {
  using namespace status_decision;
  std::int32_t flags = 0;
  if ((status.sb3 & kSB3Selectable) != 0) flags |= K450_STATUS_SELECTABLE;
  if (MovingBySB1(status.sb1)) flags |= K450_STATUS_MOVING;
  if ((status.sb1 & kSB1OriginDetection) != 0) flags |= K450_STATUS_ORIGIN_RETURN;
  const bool cw = (status.sb2 & kSB2CWLimit) != 0;
  const bool ccw = (status.sb2 & kSB2CCWLimit) != 0;
  // Both sensor bits together mean a stage that is not connected, so neither limit flag is set.
  if (cw && ccw) {
    flags |= K450_STATUS_DISCONNECTED;
  } else if (cw) {
    flags |= K450_STATUS_CW_LIMIT;
  } else if (ccw) {
    flags |= K450_STATUS_CCW_LIMIT;
  }
  if ((status.sb2 & kSB2CWSoftwareLimit) != 0) flags |= K450_STATUS_CW_SOFT_LIMIT;
  if ((status.sb2 & kSB2CCWSoftwareLimit) != 0) flags |= K450_STATUS_CCW_SOFT_LIMIT;
  return flags;
}

std::string StatusTextOf(const AxisStatus& status) {
  return status_decision::StatusText(status.sb3, status.sb1, status.sb2).value_or("");
}

}  // namespace k450
