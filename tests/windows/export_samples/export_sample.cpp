// A stand-in for STGLINK.DLL that the export checker must judge: the library's seven entry
// points and one more, none of which does anything. The .def file that a sample is linked with
// decides its export table.
#include <exception>

#include "stglink.h"

extern "C" {

STGLINK_LONG STGLINK_CALL USBDrv_Close(void) { return 0; }
STGLINK_LONG STGLINK_CALL USBDrv_Init(void) { return 0; }
STGLINK_LONG STGLINK_CALL USBDrv_Open(void) { return 0; }
STGLINK_LONG STGLINK_CALL USBDrv_Read(void*, STGLINK_DWORD, STGLINK_DWORD*) { return 0; }
STGLINK_LONG STGLINK_CALL USBDrv_StatusRead(void*, STGLINK_DWORD*) { return 0; }
STGLINK_LONG STGLINK_CALL USBDrv_Version(STGLINK_LONG*) { return 0; }
STGLINK_LONG STGLINK_CALL USBDrv_Write(const void*, STGLINK_DWORD, STGLINK_DWORD*) { return 0; }

// Not one of the library's. It reaches into the C++ runtime, so a sample linked without
// -static imports the mingw runtime DLLs.
STGLINK_LONG STGLINK_CALL USBDrv_Reset(void) { std::terminate(); }

}  // extern "C"
