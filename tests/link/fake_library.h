// Driving the fake libstglink.so (tests/fake_stglink): its script and its call log.
#ifndef TESTS_LINK_FAKE_LIBRARY_H
#define TESTS_LINK_FAKE_LIBRARY_H

#include <string>
#include <vector>

#include "sim_process.h"

namespace link_test {

// Gives the test its own script and log files in its scratch directory.
class FakeLibrary {
 public:
  explicit FakeLibrary(const test_support::PrivateRoot& scratch);

  // Replaces the script; the fake reads it at its next call.
  void Script(const std::string& text);
  // The calls logged so far, one entry per call.
  std::vector<std::string> Calls() const;

 private:
  std::string script_;
  std::string log_;
  int generation_ = 0;
  const test_support::PrivateRoot& scratch_;
};

}  // namespace link_test

#endif
