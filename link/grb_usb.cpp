// The driver connection. bDriverOpen records what the panel did, not what the library
// holds: the library is asked to initialise or open only while it is 0, and to close
// only while it is 1.
#include "grb_usb.h"

#include <iostream>
#include <utility>

#include "def_usb.h"
#include "library_result.h"

namespace grb_usb {

std::int16_t bDriverOpen = 0;

namespace {

ErrorBox& Box() {
  static ErrorBox box;
  return box;
}

void ShowError(const std::string& text) {
  if (const ErrorBox& box = Box()) {
    box(text);
  } else {
    std::cerr << text << std::endl;
  }
}

}  // namespace

void SetErrorBox(ErrorBox box) { Box() = std::move(box); }

void InitDriver() {
  if (bDriverOpen != 0) return;
  if (!library_result::Succeeded(def_usb::USBDrv_Init())) {
    ShowError("Initialize the driver failed.");
  }
}

void OpenDriver() {
  if (bDriverOpen != 0) return;
  if (library_result::Succeeded(def_usb::USBDrv_Open())) {
    bDriverOpen = 1;
  } else {
    ShowError("Open the driver failed");
  }
}

void CloseDriver() {
  if (bDriverOpen == 0) return;
  if (library_result::Succeeded(def_usb::USBDrv_Close())) {
    bDriverOpen = 0;
  } else {
    ShowError("Close the driver failed.");
  }
}

}  // namespace grb_usb
