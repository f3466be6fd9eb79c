#include "fake_library.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace link_test {

FakeLibrary::FakeLibrary(const test_support::PrivateRoot& scratch)
    : log_(scratch.File("calls.log")), scratch_(scratch) {
  setenv("FAKE_STGLINK_LOG", log_.c_str(), 1);
  Script("");
}

void FakeLibrary::Script(const std::string& text) {
  // A new file name each time: the fake reads a script again when the name changes.
  script_ = scratch_.File("script" + std::to_string(++generation_));
  std::ofstream out(script_);
  out << text;
  if (!out.flush()) throw std::runtime_error("cannot write " + script_);
  setenv("FAKE_STGLINK_SCRIPT", script_.c_str(), 1);
}

std::vector<std::string> FakeLibrary::Calls() const {
  std::vector<std::string> calls;
  std::ifstream in(log_);
  for (std::string line; std::getline(in, line);) calls.push_back(line);
  return calls;
}

}  // namespace link_test
