/*
 * Keeps armed faults as bits of one atomic word.
 */
#include "fault_injection.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<unsigned> armed{0};

unsigned Bit(Fault fault) { return 1u << static_cast<unsigned>(fault); }

}  // namespace

void FailNext(Fault fault) { armed.fetch_or(Bit(fault)); }

// Clearing and testing are one atomic step, so two racing callers cannot both take one fault.
bool TakeFault(Fault fault) { return (armed.fetch_and(~Bit(fault)) & Bit(fault)) != 0; }

}  // namespace platform
