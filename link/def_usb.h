// The transport library's functions as the panel declares them. Nothing is bound at
// start: each function loads the library by its file name alone (the platform's usual
// library search) and looks itself up by name at its first call, then keeps the
// address for every later call.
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

// Shows why binding failed (the message names the library, the function where it
// applies, and the platform's reason). After it returns, the program ends with
// kBindFailureExitStatus. Without a report set, the message goes to standard error.
using BindFailureReport = std::function<void(const std::string& message)>;
void SetBindFailureReport(BindFailureReport report);

}  // namespace def_usb

#endif
