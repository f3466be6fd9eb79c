/*
 * Cuts the leading number out with a regular expression, then has StrtodC convert it; "1D2x" gives
 * "1e2", so 100.
 */
#include "number_reference.h"

#include <regex>

#include "c_locale_number.h"
#include "property.h"

namespace fuzz {

double LeadingNumberByStrtod(const std::string& packed) {
  static const std::regex kNumber("[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([EeDd][+-]?[0-9]+)?",
                                  std::regex::ECMAScript | std::regex::optimize);
  std::smatch match;
  // match_continuous ties the match to the first character; otherwise "x5" would read as 5.
  if (!std::regex_search(packed, match, kNumber, std::regex_constants::match_continuous)) {
    return 0.0;
  }
  std::string number = match.str();
  for (char& c : number) {
    if (c == 'D' || c == 'd') c = 'e';
  }
  const CNumber read = StrtodC(number);
  // A shorter read means grammar and strtod disagree, which ends the run.
  if (read.length != number.size()) Broken("strtod reads the whole number " + number);
  return read.value;
}

}  // namespace fuzz
