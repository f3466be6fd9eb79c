/*
 * Reads the axes' status from the library into rows, then turns finished rows into a table or
 * JSON. ReadStatusRows stops at the first axis that fails, leaving the rows read before it in the
 * caller's vector. The two formatters only build strings and touch neither the controller nor the
 * output. An axis without a status text shows "-" in the table but an empty string in the JSON.
 */
#include "status_rows.h"

#include <algorithm>
#include <cstdio>

#include "axis_names.h"
#include "exit_status.h"
#include "k450.h"

namespace k450_cli {
namespace {

struct FlagName {
  std::int32_t flag;
  const char* name;
};

// The order here is the order of the names in the JSON, and a flag has to be listed here to be
// named there.
constexpr FlagName kFlagNames[] = {
    {K450_STATUS_SELECTABLE, "selectable"},         {K450_STATUS_MOVING, "moving"},
    {K450_STATUS_ORIGIN_RETURN, "origin_return"},   {K450_STATUS_CW_LIMIT, "cw_limit"},
    {K450_STATUS_CCW_LIMIT, "ccw_limit"},           {K450_STATUS_CW_SOFT_LIMIT, "cw_soft_limit"},
    {K450_STATUS_CCW_SOFT_LIMIT, "ccw_soft_limit"}, {K450_STATUS_DISCONNECTED, "disconnected"},
};

// The text as a JSON string: quotes, backslashes and control characters escaped; bytes
// beyond ASCII as they are.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, a byte above 0x7F is negative and would pass the test for control
    // characters; the cast keeps UTF-8 text whole.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(byte));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string ShownText(const StatusRow& row) { return row.text.empty() ? "-" : row.text; }

// Widths count bytes. A text already as long as the width comes back whole, never cut.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

bool StatusRow::Moving() const { return (flags & K450_STATUS_MOVING) != 0; }

// The position comes from a second call, so on a moving axis it is slightly later than the flags.
// When the first call fails, the row's text and position stay as they were.
std::int32_t ReadStatusRow(std::int32_t handle, int axis, StatusRow& row) {
  row.axis = axis;
  char text[K450_TEXT_SIZE] = {};
  std::int32_t result =
      k450_status(handle, axis, &row.flags, &row.sb1, &row.sb2, &row.sb3, text, K450_TEXT_SIZE);
  if (result != K450_OK) return result;
  row.text = text;
  return k450_position(handle, axis, &row.position);
}

int ReadStatusRows(std::string_view command, std::int32_t handle, const std::vector<int>& axes,
                   std::vector<StatusRow>& rows) {
  for (const int axis : axes) {
    StatusRow row;
    const std::int32_t result = ReadStatusRow(handle, axis, row);
    if (result != K450_OK) {
      return ReportFailure(command, std::string("cannot read the status of ") + AxisLetter(axis),
                           result);
    }
    rows.push_back(row);
  }
  return kSuccess;
}

std::string StatusTable(const std::vector<StatusRow>& rows) {
  // The length of the heading STATUS, so the column is never narrower than its title.
  std::size_t statusWidth = 6;
  for (const StatusRow& row : rows) statusWidth = std::max(statusWidth, ShownText(row).size());
  std::string out = "AXIS  POSITION  " + Padded("STATUS", statusWidth) + "  MOVING\n";
  for (const StatusRow& row : rows) {
    // The longest value, -2147483648, takes 11 characters and fits. Nine columns and the space
    // before them end under the heading POSITION; a longer number pushes the rest of its line to
    // the right.
    char position[16];
    std::snprintf(position, sizeof position, "%9d", static_cast<int>(row.position));
    out += Padded(AxisLetter(row.axis), 4) + " " + position + "  " +
           Padded(ShownText(row), statusWidth) + "  " + (row.Moving() ? "yes" : "no") + "\n";
  }
  return out;
}

std::string StatusJson(const std::vector<StatusRow>& rows) {
  std::string out = "[";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const StatusRow& row = rows[i];
    if (i > 0) out += ",";
    out += "\n  {\"axis\": " + JsonString(AxisLetter(row.axis)) +
           ", \"number\": " + std::to_string(row.axis) +
           ", \"position\": " + std::to_string(row.position) +
           ", \"status\": " + JsonString(row.text) +
           ", \"moving\": " + (row.Moving() ? "true" : "false") + ", \"flags\": [";
    // Tracks the comma within one axis's flags: it goes before each name but the first one found
    // set, wherever that stands in the table.
    bool first = true;
    for (const FlagName& flag : kFlagNames) {
      if ((row.flags & flag.flag) == 0) continue;
      out += (first ? "" : ", ") + JsonString(flag.name);
      first = false;
    }
    out += "], \"sb1\": " + std::to_string(row.sb1) + ", \"sb2\": " + std::to_string(row.sb2) +
           ", \"sb3\": " + std::to_string(row.sb3) + "}";
  }
  // No rows give "[]" on one line; otherwise the closing bracket gets a line of its own.
  return out + (rows.empty() ? "]\n" : "\n]\n");
}

}  // namespace k450_cli
