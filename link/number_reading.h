// How the panel reads numbers: from replies and from the numeric boxes.
#ifndef PANEL_LINK_NUMBER_READING_H
#define PANEL_LINK_NUMBER_READING_H

#include <cstdint>
#include <string_view>

namespace number_reading {

// Drops every blank, tab and line feed, then reads an optional sign, digits with at
// most one decimal point (always "."), and an optional exponent (E or D in either case,
// optional sign, digits); stops at the first character that cannot continue the number.
// 0 when no digit can be read. A value beyond the largest double gives ±infinity, one
// below the smallest ±0, however many digits the text has.
double ParseNumber(std::string_view text);

// Rounds to the nearest integer, halves to even. A value beyond the type's range gives
// the nearest limit (±infinity included); NaN gives 0.
std::int32_t RoundToInt32(double value);
std::int16_t RoundToInt16(double value);

// Whether the text is numeric as a whole: apart from blanks before and after it, it is
// exactly one number: optional sign, digits with at most one decimal point among them,
// optional exponent (E in either case, optional sign, digits). "12.0" is one number.
bool IsOneNumber(std::string_view text);

// The panel's check of a typed number: the text is one number, written without a decimal
// point (an exponent is allowed), whose value lies from `low` to `high` inclusive, the
// bounds compared as doubles.
bool PassesNumberCheck(std::string_view text, std::int32_t low, std::int32_t high);

}  // namespace number_reading

#endif
