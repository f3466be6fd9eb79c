// STGLINK: the K450 controller's USB transport. Finds the controller's device
// interface, opens its two bulk pipes and moves raw bytes on them.
#ifndef STGLINK_STGLINK_H
#define STGLINK_STGLINK_H

#ifdef _WIN32
#define STGLINK_CALL __stdcall
#define STGLINK_EXPORT
/* DWORD: 32 bits on Windows, as unsigned long. */
typedef unsigned long STGLINK_DWORD;
typedef long STGLINK_LONG;
#else
#include <stdint.h>
#define STGLINK_CALL
#define STGLINK_EXPORT __attribute__((visibility("default")))
typedef uint32_t STGLINK_DWORD;
typedef int32_t STGLINK_LONG;
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Every result is nonzero for success and 0 for failure. */
STGLINK_EXPORT STGLINK_LONG STGLINK_CALL USBDrv_Close(void);
STGLINK_EXPORT STGLINK_LONG STGLINK_CALL USBDrv_Init(void);
STGLINK_EXPORT STGLINK_LONG STGLINK_CALL USBDrv_Open(void);
STGLINK_EXPORT STGLINK_LONG STGLINK_CALL USBDrv_Read(void* buffer, STGLINK_DWORD count,
                                                     STGLINK_DWORD* countRead);
STGLINK_EXPORT STGLINK_LONG STGLINK_CALL USBDrv_StatusRead(void* buffer, STGLINK_DWORD* countRead);
STGLINK_EXPORT STGLINK_LONG STGLINK_CALL USBDrv_Version(STGLINK_LONG* version);
STGLINK_EXPORT STGLINK_LONG STGLINK_CALL USBDrv_Write(const void* buffer, STGLINK_DWORD count,
                                                      STGLINK_DWORD* countWritten);

#ifdef __cplusplus
}
#endif

#endif
