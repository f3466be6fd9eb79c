// The transport library's functions as the panel and the scripting library declare them.
// Nothing is bound at start: each function loads the library by its file name and looks
// itself up by name at its first call, then keeps the address for every later call. On
// Windows the library is looked for first in the folder of the module that holds this code
// (the panel's program, or K450.DLL wherever a host program loads it from), then by its
// file name alone (the platform's usual library search); elsewhere by its file name alone,
// which follows the run path of the object that holds this code.
#ifndef PANEL_LINK_DEF_USB_H
#define PANEL_LINK_DEF_USB_H

#include <cstdint>
#include <functional>
#include <string>

namespace def_usb {

#ifdef _WIN32
inline constexpr const char* kLibraryFile = "STGLINK.DLL";
#else
inline constexpr const char* kLibraryFile = "libstglink.so";
#endif

// The exit status of a program whose library or function could not be bound.
inline constexpr int kBindFailureExitStatus = 3;

std::int32_t USBDrv_Init();
std::int32_t USBDrv_Open();
std::int32_t USBDrv_Close();
std::int32_t USBDrv_Write(const void* buffer, std::uint32_t count, std::uint32_t& countWritten);
std::int32_t USBDrv_Read(void* buffer, std::uint32_t count, std::uint32_t& countRead);
std::int32_t USBDrv_Version(std::int32_t& version);

// Binds the library and every function above now, without ending the program: true when
// all are bound, so that no later call can fail to bind; otherwise false, with `detail`
// naming the library or the function that could not be bound and the platform's reason
// (the text the report below would show). A library that could not be loaded is tried
// again at the next call. Safe to call from any thread.
bool BindAll(std::string& detail);

// Shows why binding failed (the message names the library, the function where it
// applies, and the platform's reason). After it returns, the program ends with
// kBindFailureExitStatus. Without a report set, the message goes to standard error. This is
// how a function bound at its first call fails; BindAll never reports.
using BindFailureReport = std::function<void(const std::string& message)>;
void SetBindFailureReport(BindFailureReport report);

}  // namespace def_usb

#endif
