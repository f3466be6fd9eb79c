/*
 * Reads a number with strtod_l under one C locale object, made on the first call and kept for
 * later ones.
 */
#include "c_locale_number.h"

#include <locale.h>
#include <stdlib.h>

namespace fuzz {

CNumber StrtodC(const std::string& text) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  const char* const begin = text.c_str();
  char* end = nullptr;
  CNumber number;
  number.value = strtod_l(begin, &end, cLocale);
  // For "1.5x" the end pointer stops at the x, giving 3.
  number.length = static_cast<std::size_t>(end - begin);
  return number;
}

}  // namespace fuzz
