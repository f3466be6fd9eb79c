// The driver connection: whether the panel has opened the pipes, and the three
// procedures that initialise, open and close it, each reporting its own failure.
#ifndef PANEL_LINK_GRB_USB_H
#define PANEL_LINK_GRB_USB_H

#include <cstdint>
#include <functional>
#include <string>

namespace grb_usb {

// 0: the panel has not opened the pipes; 1: OpenDriver opened them.
extern std::int16_t bDriverOpen;

// Shows a modal message box titled "Error" with the error icon, the text and only an
// OK button, and returns when the operator has closed it. The forms set it; without
// one, the text goes to standard error.
using ErrorBox = std::function<void(const std::string& text)>;
void SetErrorBox(ErrorBox box);

void InitDriver();
void OpenDriver();
void CloseDriver();

}  // namespace grb_usb

#endif
