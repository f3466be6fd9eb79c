// STGLINK: the K450 controller's USB transport. Finds the controller's device
// interface, opens its two bulk pipes and moves raw bytes on them. Lines and their
// endings are the caller's business.
//
// Order of calls: USBDrv_Init, then USBDrv_Open, then any number of USBDrv_Write,
// USBDrv_Read and USBDrv_StatusRead, then USBDrv_Close. USBDrv_Version may be called at
// any time. Neither USBDrv_Init nor USBDrv_Open closes a pipe that is still open: such a
// pipe stays open, out of the library's reach, until the process ends. Call USBDrv_Close
// before calling either of them again; it also closes the read pipe that a failed
// USBDrv_Open may leave open.
//
// Results: every function returns nonzero for success and 0 for failure, and reports
// nothing else. A transfer on a pipe that is not open returns 0 and leaves the caller's
// count untouched; otherwise the result and the count are the driver's, and a transfer of
// fewer bytes than asked for is still a success.
//
// One caller at a time: the library keeps one set of state for the whole process and has
// no locks. Transfers are synchronous: each returns only when the driver has completed it.
// The library sets no time-out of its own, so a read waits until the controller sends
// bytes or the driver ends the request.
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

/* Closes the pipes that are open. The result of the last close it made (the write pipe's
   when that one was open); 0 when no pipe was open. */
STGLINK_EXPORT STGLINK_LONG STGLINK_CALL USBDrv_Close(void);
/* Finds the first present controller and builds the paths of its two pipes; 1 when it
   did, else 0 with the paths as they were. Forgets the pipes without closing them. */
STGLINK_EXPORT STGLINK_LONG STGLINK_CALL USBDrv_Init(void);
/* Opens the read pipe, then the write pipe; 1 when both are open. */
STGLINK_EXPORT STGLINK_LONG STGLINK_CALL USBDrv_Open(void);
/* Reads up to `count` bytes from the read pipe into `buffer`; `countRead` receives how
   many came. */
STGLINK_EXPORT STGLINK_LONG STGLINK_CALL USBDrv_Read(void* buffer, STGLINK_DWORD count,
                                                     STGLINK_DWORD* countRead);
/* USBDrv_Read of 8 bytes; `buffer` holds at least 8. */
STGLINK_EXPORT STGLINK_LONG STGLINK_CALL USBDrv_StatusRead(void* buffer, STGLINK_DWORD* countRead);
/* Always 1; `version` receives 0x00010000. */
STGLINK_EXPORT STGLINK_LONG STGLINK_CALL USBDrv_Version(STGLINK_LONG* version);
/* Writes `count` bytes of `buffer` to the write pipe; `countWritten` receives how many
   went. */
STGLINK_EXPORT STGLINK_LONG STGLINK_CALL USBDrv_Write(const void* buffer, STGLINK_DWORD count,
                                                      STGLINK_DWORD* countWritten);

#ifdef __cplusplus
}
#endif

#endif
