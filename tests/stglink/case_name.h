// Names a parameterised test's case after the `name` field of its parameter.
#ifndef TESTS_STGLINK_CASE_NAME_H
#define TESTS_STGLINK_CASE_NAME_H

#include <gtest/gtest.h>

#include <string>

namespace stglink_test {

struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& tested) const {
    return tested.param.name;
  }
};

}  // namespace stglink_test

#endif
