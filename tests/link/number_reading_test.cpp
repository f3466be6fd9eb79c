#include "number_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace {

using number_reading::IsOneNumber;
using number_reading::ParseNumber;
using number_reading::RoundToInt16;
using number_reading::RoundToInt32;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Far more digits than any double needs, so that only the digit counts and the exponent
// decide where the value lies.
std::string Zeros(std::size_t count) { return std::string(count, '0'); }
constexpr std::size_t kMany = 200000;

struct ParseCase {
  std::string text;
  double value;
};

// A text as a failure shows it: a long one by its two ends and its length.
std::string Shown(const std::string& text) {
  if (text.size() <= 80) return '"' + text + '"';
  return '"' + text.substr(0, 30) + "..." + text.substr(text.size() - 30) + "\" (" +
         std::to_string(text.size()) + " characters)";
}

void PrintTo(const ParseCase& c, std::ostream* out) { *out << Shown(c.text); }

class ParseNumberTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberTest, ReadsValue) {
  const double value = ParseNumber(GetParam().text);
  EXPECT_EQ(value, GetParam().value) << Shown(GetParam().text);
  EXPECT_EQ(std::signbit(value), std::signbit(GetParam().value)) << Shown(GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseNumberTest,
    ::testing::Values(
        ParseCase{"64", 64}, ParseCase{"-12", -12}, ParseCase{"12abc", 12}, ParseCase{"", 0},
        ParseCase{"abc", 0}, ParseCase{"+7", 7}, ParseCase{"007", 7},
        // Blanks, tabs and line feeds are dropped wherever they stand; a carriage return is not.
        ParseCase{" 1 2\t3\n", 123}, ParseCase{"- 4 . 5", -4.5}, ParseCase{"1 e 3", 1000},
        ParseCase{"12\r3", 12},
        // One decimal point, always the full stop; a comma ends the number.
        ParseCase{"1.5", 1.5}, ParseCase{".5", 0.5}, ParseCase{"5.", 5}, ParseCase{"1.2.3", 1.2},
        ParseCase{"1,5", 1}, ParseCase{".", 0}, ParseCase{"-.5e-1", -0.05},
        // Exponent: E or D in either case, optional sign, digits; without digits the number
        // ends before the letter.
        ParseCase{"1e3", 1000}, ParseCase{"1E3", 1000}, ParseCase{"1D3", 1000},
        ParseCase{"1d-2", 0.01}, ParseCase{"2.5E+2", 250}, ParseCase{"2.5e", 2.5},
        ParseCase{"2.5e+", 2.5}, ParseCase{"3ex", 3}, ParseCase{"1e3.5", 1000},
        ParseCase{"4E2E2", 400},
        // A sign needs digits after it.
        ParseCase{"+-1", 0}, ParseCase{"-", 0}, ParseCase{"-abc", 0}, ParseCase{"-0", -0.0},
        // Many digits and exponents far out of range.
        ParseCase{"123456789012345678901234567890", 1.2345678901234568e29},
        ParseCase{"0.000000000000000000001", 1e-21}, ParseCase{"1e400", kInfinity},
        ParseCase{"-1e400", -kInfinity}, ParseCase{"1e-400", 0}, ParseCase{"-1e-400", -0.0},
        ParseCase{"0.00001e-320", 0}, ParseCase{"100000e304", kInfinity},
        ParseCase{"1e99999999999999999999", kInfinity}, ParseCase{"0e99999999999999999999", 0},
        ParseCase{"1e-310", 1e-310},
        // Hundreds of thousands of digits: the digits and the exponent are counted in full,
        // whatever their length.
        ParseCase{"1" + Zeros(kMany) + "e-1000000", 0},
        ParseCase{"-1" + Zeros(kMany) + "e-1000000", -0.0},
        ParseCase{"0." + Zeros(kMany) + "1e1000000", kInfinity},
        ParseCase{"-0." + Zeros(kMany) + "1e1000000", -kInfinity},
        ParseCase{"1" + Zeros(400) + "e-400", 1}, ParseCase{"0." + Zeros(400) + "1e401", 1},
        ParseCase{"1" + Zeros(kMany) + "e-199990", 1e10},
        ParseCase{"0." + Zeros(kMany) + "25e200001", 2.5}, ParseCase{"1" + Zeros(kMany), kInfinity},
        ParseCase{"0." + Zeros(kMany) + "1", 0}, ParseCase{Zeros(kMany) + "7", 7},
        ParseCase{"7." + Zeros(kMany), 7}, ParseCase{"1" + Zeros(kMany) + "e-200308", 1e-308},
        ParseCase{"1" + Zeros(kMany) + "e-199692", 1e308},
        // The last digit of a long text still decides the rounding: 2^53 + 1 lies halfway
        // between two doubles and goes to the even one, anything above it goes up.
        ParseCase{"9007199254740993" + Zeros(kMany) + "e-" + std::to_string(kMany),
                  9007199254740992.0},
        ParseCase{"9007199254740993" + Zeros(kMany) + "1e-" + std::to_string(kMany + 1),
                  9007199254740994.0},
        ParseCase{"0e-" + Zeros(kMany) + "1", 0}, ParseCase{"1e" + Zeros(kMany) + "3", 1000},
        ParseCase{"1e" + std::string(kMany, '9'), kInfinity},
        ParseCase{"1e-" + std::string(kMany, '9'), 0}));

struct RoundCase {
  double value;
  std::int32_t asInt32;
  std::int16_t asInt16;
};

class RoundTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundTest, HalvesToEvenAndSaturates) {
  EXPECT_EQ(RoundToInt32(GetParam().value), GetParam().asInt32) << GetParam().value;
  EXPECT_EQ(RoundToInt16(GetParam().value), GetParam().asInt16) << GetParam().value;
}

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int16_t kInt16Max = std::numeric_limits<std::int16_t>::max();
constexpr std::int16_t kInt16Min = std::numeric_limits<std::int16_t>::min();

INSTANTIATE_TEST_SUITE_P(
    Values, RoundTest,
    ::testing::Values(
        RoundCase{2.5, 2, 2}, RoundCase{3.5, 4, 4}, RoundCase{-2.5, -2, -2}, RoundCase{0.5, 0, 0},
        RoundCase{-0.5, 0, 0}, RoundCase{1.5, 2, 2}, RoundCase{-1.5, -2, -2},
        RoundCase{2.4999999999999996, 2, 2}, RoundCase{2.5000000000000004, 3, 3},
        RoundCase{-3.7, -4, -4}, RoundCase{0.49999999999999994, 0, 0},
        // The 16-bit limits and beyond: the nearest limit.
        RoundCase{32767, 32767, kInt16Max}, RoundCase{32767.5, 32768, kInt16Max},
        RoundCase{32766.5, 32766, 32766}, RoundCase{-32768, -32768, kInt16Min},
        RoundCase{-32768.5, -32768, kInt16Min}, RoundCase{-32769, -32769, kInt16Min},
        // The 32-bit limits and beyond.
        RoundCase{2147483647.0, kInt32Max, kInt16Max},
        RoundCase{2147483646.5, 2147483646, kInt16Max},
        RoundCase{2147483647.5, kInt32Max, kInt16Max},
        RoundCase{2147483648.0, kInt32Max, kInt16Max},
        RoundCase{-2147483648.0, kInt32Min, kInt16Min},
        RoundCase{-2147483648.5, kInt32Min, kInt16Min},
        RoundCase{-2147483649.0, kInt32Min, kInt16Min}, RoundCase{1e300, kInt32Max, kInt16Max},
        RoundCase{kInfinity, kInt32Max, kInt16Max}, RoundCase{-kInfinity, kInt32Min, kInt16Min},
        // NaN is no value at all.
        RoundCase{std::numeric_limits<double>::quiet_NaN(), 0, 0}));

struct NumericCase {
  std::string text;
  bool numeric;
};

class IsOneNumberTest : public ::testing::TestWithParam<NumericCase> {};

TEST_P(IsOneNumberTest, Decides) {
  EXPECT_EQ(IsOneNumber(GetParam().text), GetParam().numeric) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IsOneNumberTest,
    ::testing::Values(
        NumericCase{"12", true}, NumericCase{" 12 ", true}, NumericCase{"   12", true},
        NumericCase{"12.0", true}, NumericCase{"+5", true}, NumericCase{"-5", true},
        NumericCase{"1e3", true}, NumericCase{"1E+3", true}, NumericCase{"15e-1", true},
        NumericCase{"1.5e2", true},
        // A decimal point before or after the digits still makes one number; alone it does not.
        NumericCase{".5", true}, NumericCase{"5.", true}, NumericCase{".", false},
        NumericCase{"", false}, NumericCase{"   ", false}, NumericCase{"1 2", false},
        NumericCase{"12abc", false}, NumericCase{"abc", false}, NumericCase{"--1", false},
        NumericCase{"+-1", false}, NumericCase{"1-", false}, NumericCase{"1e", false},
        NumericCase{"1e+", false}, NumericCase{"e3", false}, NumericCase{"1D3", false},
        NumericCase{"1.2.3", false}, NumericCase{"1,5", false}, NumericCase{"1e3.5", false},
        NumericCase{"1 e3", false}, NumericCase{"\t12", false}, NumericCase{"12\n", false},
        NumericCase{"- 1", false}, NumericCase{std::string("1\0", 2), false}));

}  // namespace
