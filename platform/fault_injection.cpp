#include "fault_injection.h"

#include <atomic>
#include <cstddef>

namespace platform {
namespace {

constexpr std::size_t kFaultKinds = static_cast<std::size_t>(Fault::kCloseHandle) + 1;

// Per kind: 0 when not armed, else how many calls from now the failing one is.
std::atomic<unsigned> countdown[kFaultKinds];

std::atomic<unsigned>& Countdown(Fault fault) { return countdown[static_cast<std::size_t>(fault)]; }

}  // namespace

void FailNext(Fault fault, unsigned letPass) { Countdown(fault).store(letPass + 1); }

bool TakeFault(Fault fault) {
  std::atomic<unsigned>& left = Countdown(fault);
  unsigned current = left.load();
  while (current != 0 && !left.compare_exchange_weak(current, current - 1)) {
  }
  return current == 1;
}

}  // namespace platform
