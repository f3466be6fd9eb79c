// What a fuzz target asserts. A property that does not hold ends the run at once with
// its description; libFuzzer then keeps the input that broke it as a crash artifact.
#ifndef FUZZ_PROPERTY_H
#define FUZZ_PROPERTY_H

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

[[noreturn]] inline void Broken(const std::string& property) {
  std::fprintf(stderr, "property broken: %s\n", property.c_str());
  std::abort();
}

// For a fixed description; one that shows values is built only when the property is
// broken: `if (!holds) Broken(...)`.
inline void Require(bool holds, const char* property) {
  if (!holds) Broken(property);
}

// A text as a broken property shows it: printable bytes as they are, others as \xHH,
// and a long text by its start and its length.
std::string Shown(const std::string& text);

}  // namespace fuzz

#endif
