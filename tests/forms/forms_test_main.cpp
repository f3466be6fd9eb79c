// The window tests run with a real application object on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "message_boxes.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no application (and happens outside the test environment).
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // As the program's main does: the link's failures show in the program's boxes.
  forms::InstallLinkReports();
  return RUN_ALL_TESTS();
}
