// Names parameterised cases after their `name` member.
#ifndef TESTS_LINK_CASE_NAME_H
#define TESTS_LINK_CASE_NAME_H

#include <gtest/gtest.h>

#include <string>

namespace link_test {

struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& tested) const {
    return tested.param.name;
  }
};

}  // namespace link_test

#endif
