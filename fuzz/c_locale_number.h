// The C library's own reading of a decimal number, under the C locale whatever the
// process's locale: the independent reference that the number targets compare with.
#ifndef FUZZ_C_LOCALE_NUMBER_H
#define FUZZ_C_LOCALE_NUMBER_H

#include <cstddef>
#include <string>

namespace fuzz {

struct CNumber {
  double value = 0.0;
  std::size_t length = 0;  // how many characters strtod took; 0 when it read no number
};

// strtod of `text` (which must hold no NUL) under the C locale.
CNumber StrtodC(const std::string& text);

}  // namespace fuzz

#endif
