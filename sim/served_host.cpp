/*
 * Carries one host's bytes through its line splitter to the injector.
 */
#include "served_host.h"

namespace sim {

std::optional<FaultInjector::Withdrawal> ServedHost::Take(std::string_view bytes, TimePoint now) {
  // Noted before TakeLines, so that a rise during this call can be recognised.
  const std::uint64_t silenced = injector_.Silenced();
  std::optional<FaultInjector::Withdrawal> withdrawal =
      injector_.TakeLines(lines_.Feed(bytes), now, replies_.Queue());
  if (injector_.Silenced() > silenced) replies_.KeptBack(now);
  return withdrawal;
}

void ServedHost::Left() {
  // Reported before Clear, which sets the size to zero.
  injector_.HostGone(replies_.Queue().Size());
  replies_.Queue().Clear();
}

}  // namespace sim
