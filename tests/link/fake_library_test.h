// A test that runs against the fake libstglink.so with its own script, log and root.
#ifndef TESTS_LINK_FAKE_LIBRARY_TEST_H
#define TESTS_LINK_FAKE_LIBRARY_TEST_H

#include <gtest/gtest.h>

#include "fake_library.h"
#include "sim_process.h"

namespace link_test {

class FakeLibraryTest : public ::testing::Test {
 protected:
  test_support::PrivateRoot scratch_;
  FakeLibrary fake_{scratch_};
};

}  // namespace link_test

#endif
