// An axis's row of the status: its position, the panel's status text, whether it moves,
// and the registers and flags behind them; shown as a table or as JSON.
#ifndef K450_CLI_STATUS_ROWS_H
#define K450_CLI_STATUS_ROWS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace k450_cli {

struct StatusRow {
  int axis = 0;
  std::int32_t position = 0;
  std::string text;  // empty where the panel keeps what it showed before
  std::int32_t flags = 0;
  std::int32_t sb1 = 0;
  std::int32_t sb2 = 0;
  std::int32_t sb3 = 0;
  bool Moving() const;
};

// Reads the row of `axis`: its status, then its position. The library's result.
std::int32_t ReadStatusRow(std::int32_t handle, int axis, StatusRow& row);

// Reads the rows of `axes`, in order, into `rows`; on a failure prints its line for
// `command` and gives its exit status, else 0.
int ReadStatusRows(std::string_view command, std::int32_t handle, const std::vector<int>& axes,
                   std::vector<StatusRow>& rows);

// Columns AXIS, POSITION, STATUS, MOVING under a heading line, one line a row.
std::string StatusTable(const std::vector<StatusRow>& rows);
// A JSON array of objects: axis (its letter), number, position, status, moving, flags
// (each by name), sb1, sb2, sb3.
std::string StatusJson(const std::vector<StatusRow>& rows);

}  // namespace k450_cli

#endif
