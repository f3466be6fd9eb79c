// Closing the main window: refused while a move is waited for, otherwise the driver
// connection is closed and the window goes.
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>

#include "grb_usb.h"
#include "qt_printers.h"
#include "scripted_window_rig.h"

namespace {

class Unload : public forms_test::ScriptedWindowRig {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_EQ(grb_usb::bDriverOpen, 1);
  }
};

TEST_F(Unload, CloseBoxIsRefusedWhileAMoveIsWaitedForAndWorksAfterIt) {
  probe_.bBusy() = true;
  // As the close box of the title bar asks it.
  window_.windowHandle()->close();
  QCoreApplication::processEvents();
  EXPECT_TRUE(window_.isVisible());
  EXPECT_EQ(grb_usb::bDriverOpen, 1);
  EXPECT_EQ(probe_.SendCommand(QStringLiteral("MotionAll?")), 1) << "the connection stays open";

  probe_.bBusy() = false;
  window_.windowHandle()->close();
  QCoreApplication::processEvents();
  EXPECT_FALSE(window_.isVisible());
  EXPECT_EQ(grb_usb::bDriverOpen, 0);
  EXPECT_EQ(probe_.SendCommand(QStringLiteral("MotionAll?")), 0) << "the pipes are closed";
  EXPECT_TRUE(answerer_.Boxes().empty());
}

TEST_F(Unload, CloseClosesTheDriverConnectionAndTheWindow) {
  EXPECT_TRUE(window_.close());
  EXPECT_FALSE(window_.isVisible());
  EXPECT_EQ(grb_usb::bDriverOpen, 0);
  EXPECT_EQ(probe_.SendCommand(QStringLiteral("MotionAll?")), 0);
  EXPECT_TRUE(answerer_.Boxes().empty());
}

TEST_F(Unload, RefusedCloseKeepsTheWindow) {
  probe_.bBusy() = true;
  EXPECT_FALSE(window_.close());
  EXPECT_TRUE(window_.isVisible());
  EXPECT_EQ(grb_usb::bDriverOpen, 1);
}

}  // namespace
