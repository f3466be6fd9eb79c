/*
 * Splits the text of a command line into its shape without judging what the keywords mean.
 * ParseCommandLine matches the lines without an address as whole strings and hands anything that
 * begins with "Axis" to ReadAxisLine, which checks the axis number and cuts the rest at its
 * colons. ReadClause then parts each piece into keyword and value. The first fault ends the
 * reading, and its reason comes back in place of a line.
 */
#include "command_line.h"

#include "decimal.h"

namespace sim {
namespace {

constexpr std::string_view kAddress = "Axis";

bool IsLetterOrDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

ParsedLine Refused(std::string why) { return ParsedLine{std::nullopt, std::move(why)}; }

// A keyword is letters and digits, with one "?" at its end for a query.
bool IsKeyword(std::string_view word) {
  if (!word.empty() && word.back() == '?') word.remove_suffix(1);
  if (word.empty()) return false;
  for (const char c : word) {
    if (!IsLetterOrDigit(c)) return false;
  }
  return true;
}

// One clause without its leading colon; nullopt with `why` set when it has no shape.
std::optional<Clause> ReadClause(std::string_view text, std::string& why) {
  const std::size_t blank = text.find(' ');
  Clause clause;
  // Without a blank, `blank` is npos and substr takes the whole text as the keyword.
  clause.keyword = std::string(text.substr(0, blank));
  if (!IsKeyword(clause.keyword)) {
    why = "not a keyword: \"" + clause.keyword + "\"";
    return std::nullopt;
  }
  if (blank == std::string_view::npos) return clause;
  if (clause.keyword.back() == '?') {
    why = "the query " + clause.keyword + " carries a value";
    return std::nullopt;
  }
  // Only the first blank parts keyword from value, so "GO  CW" with two blanks gives the value "
  // CW".
  clause.value = std::string(text.substr(blank + 1));
  if (clause.value->empty()) {
    why = clause.keyword + " has a blank but no value";
    return std::nullopt;
  }
  return clause;
}

ParsedLine ReadAxisLine(std::string_view text) {
  text.remove_prefix(kAddress.size());
  std::size_t digits = 0;
  while (digits < text.size() && IsDigit(text[digits])) ++digits;
  if (digits == 0) return Refused("no axis number after \"Axis\"");
  // Exactly one digit is taken, so "Axis01" and "Axis12" are refused as well as 0 and 7.
  if (digits != 1 || text[0] < '1' || text[0] - '0' > kAxisCount) {
    return Refused("no axis " + std::string(text.substr(0, digits)) + ": axes are 1 to 6");
  }
  AxisLine line;
  line.axis = text[0] - '0';
  text.remove_prefix(1);
  if (text.empty()) return Refused("an axis address without a clause");
  if (text.front() != ':') return Refused("the axis number is not followed by \":\"");
  // `text` begins with a colon on each pass. From ":GO CW:SB1?" the first pass takes "GO CW" and
  // leaves ":SB1?"; a colon at the very end leaves an empty piece, which is refused.
  while (!text.empty()) {
    text.remove_prefix(1);  // the colon
    const std::size_t end = text.find(':');
    const std::string_view piece = text.substr(0, end);
    if (piece.empty()) return Refused("an empty clause");
    std::string why;
    std::optional<Clause> clause = ReadClause(piece, why);
    if (!clause) return Refused(why);
    line.clauses.push_back(std::move(*clause));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
  }
  return ParsedLine{CommandLine(std::move(line)), ""};
}

}  // namespace

ParsedLine ParseCommandLine(std::string_view text) {
  if (text == "*IDN?") return ParsedLine{CommandLine(IdentityQuery{}), ""};
  if (text == "Stop 0") return ParsedLine{CommandLine(StopAll{}), ""};
  if (text == "MotionAll?") return ParsedLine{CommandLine(MotionQuery{}), ""};
  if (text.substr(0, kAddress.size()) == kAddress) return ReadAxisLine(text);
  if (text.empty()) return Refused("an empty line");
  return Refused("not a command line");
}

}  // namespace sim
