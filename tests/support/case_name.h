// Names a parameterised test's case after the `name` field of its parameter, and prints
// such a parameter by that name.
#ifndef TESTS_SUPPORT_CASE_NAME_H
#define TESTS_SUPPORT_CASE_NAME_H

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace test_support {

struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& tested) const {
    return tested.param.name;
  }
};

// A case of a table: a struct whose `name` says which one it is.
template <typename Case>
concept NamedCase = requires(const Case& tested, std::ostream& out) {
  out << tested.name;
};

// GoogleTest shows a named case by its name (in the test list and in failures). A test
// file brings it in beside its case structs with `using test_support::PrintTo;`, where
// GoogleTest looks for a printer; a PrintTo of a struct's own still wins over this one.
template <NamedCase Case>
void PrintTo(const Case& tested, std::ostream* out) {
  *out << tested.name;
}

}  // namespace test_support

#endif
