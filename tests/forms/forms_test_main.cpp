// The window tests run with a real application object on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "alt_key_filter.h"
#include "message_boxes.h"

// Under AddressSanitizer: its tracking of dynamic TLS keeps the block of a module that is
// unloaded before the process ends (the transport library, which the tests load and
// unload, has thread-local data), and LeakSanitizer's thread then crashes at exit reading
// that stale block, depending on where things happen to lie in memory. With the tracking
// off the leak check runs; pointers kept only in dynamic TLS go unseen. The real-window
// runs set the same option in their environment.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no application (and happens outside the test environment).
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // As the program's main does: the link's failures show in the program's boxes.
  forms::InstallLinkReports();
  const forms::AltKeyFilter altKeys;
  return RUN_ALL_TESTS();
}
