/*
 * Brings the window or the driver up for a test; the destructor closes the driver whichever was
 * used.
 */
#include "window_rig.h"

#include <QTest>

#include "grb_usb.h"

namespace forms_test {

WindowRig::~WindowRig() { grb_usb::CloseDriver(); }

void WindowRig::StartAndShow() {
  ASSERT_TRUE(window_.Startup());
  // An assertion inside Show returns only from Show; this wrapper ends the caller too.
  ASSERT_NO_FATAL_FAILURE(Show());
}

void WindowRig::Show() {
  window_.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
}

void WindowRig::OpenDriver() {
  grb_usb::InitDriver();
  grb_usb::OpenDriver();
  ASSERT_EQ(grb_usb::bDriverOpen, 1);
}

}  // namespace forms_test
