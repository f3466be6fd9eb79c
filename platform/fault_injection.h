// Makes one platform call fail on demand, for the cases no real device can produce.
#ifndef PLATFORM_FAULT_INJECTION_H
#define PLATFORM_FAULT_INJECTION_H

namespace platform {

enum class Fault {
  kClassDevs,    // SetupDiGetClassDevsA returns INVALID_HANDLE_VALUE
  kDetailSize,   // the size query of SetupDiGetDeviceInterfaceDetailA reports no size
  kHeapAlloc,    // HeapAlloc returns no block
  kDetailFetch,  // SetupDiGetDeviceInterfaceDetailA fails to fill a record
  kCloseHandle,  // CloseHandle releases the handle but reports failure
};

// One call of that kind fails: the next one, or the one after `letPass` calls that behave
// normally. Later ones behave normally again.
void FailNext(Fault fault, unsigned letPass = 0);

// True, once, for the call that FailNext picked.
bool TakeFault(Fault fault);

}  // namespace platform

#endif
