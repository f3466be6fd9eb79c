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

// The next call of that kind fails; later ones behave normally again.
void FailNext(Fault fault);

// True, once, when FailNext armed this fault.
bool TakeFault(Fault fault);

}  // namespace platform

#endif
