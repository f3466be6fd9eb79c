// A test with a registry root of its own (PrivateRoot), set for the whole test.
#ifndef TESTS_SUPPORT_PRIVATE_ROOT_TEST_H
#define TESTS_SUPPORT_PRIVATE_ROOT_TEST_H

#include <gtest/gtest.h>

#include "sim_process.h"

namespace test_support {

class PrivateRootTest : public testing::Test {
 protected:
  PrivateRoot root_;
};

// The same for a table of cases.
template <typename Case>
class PrivateRootTestWithParam : public PrivateRootTest,
                                 public testing::WithParamInterface<Case> {};

}  // namespace test_support

#endif
