// Makes one platform call fail on demand, for the cases no real device can produce.
//
// Only the test variant of the platform carries the hooks: it is built with
// STGLINK_FAULT_HOOKS. In the shipped one, PLATFORM_FAULT(kind) is false and nothing of the
// hooks is compiled.
#ifndef PLATFORM_FAULT_INJECTION_H
#define PLATFORM_FAULT_INJECTION_H

#ifdef STGLINK_FAULT_HOOKS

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

// At a platform call that can be made to fail: true when the fault `kind` was armed.
#define PLATFORM_FAULT(kind) (::platform::TakeFault(::platform::Fault::kind))

#else

#define PLATFORM_FAULT(kind) false

#endif

#endif
