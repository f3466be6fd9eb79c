// The value of the number at the start of a text, found by a regular expression of its
// grammar and read by the C library's strtod under the C locale: the reference that
// ParseNumber is compared with.
#ifndef FUZZ_NUMBER_REFERENCE_H
#define FUZZ_NUMBER_REFERENCE_H

#include <string>

namespace fuzz {

// `packed` holds no blank, tab or line feed. The number is an optional sign, digits with
// at most one decimal point among, before or after them (at least one digit), and an
// optional exponent (E or D in either case, optional sign, digits), as long as it goes;
// D is read as E. No number reads as +0.
double LeadingNumberByStrtod(const std::string& packed);

}  // namespace fuzz

#endif
