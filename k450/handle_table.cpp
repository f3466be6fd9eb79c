/*
 * Keeps the program's one open session in a table behind a mutex and hands it out by number.
 * OpenHandle and CloseHandle mark the table busy, let go of the mutex while the controller is
 * opened or closed, then take it again to finish. FindSession gives out shared ownership, so a
 * close does not destroy a session that a call still uses.
 */
#include "handle_table.h"

#include <limits>
#include <mutex>
#include <string>

#include "k450.h"
#include "thread_detail.h"

namespace k450 {
namespace {

struct Table {
  std::mutex mutex;
  std::int32_t next = 1;
  std::int32_t handle = 0;  // 0: none open
  std::shared_ptr<Session> session;
  bool busy = false;  // an open or a close under way
};

Table& TheTable() {
  static Table table;
  return table;
}

std::int32_t NotOpen(std::int32_t handle) {
  return Fail(K450_E_NOT_OPEN, "handle " + std::to_string(handle) + " is not open");
}

}  // namespace

std::int32_t OpenHandle(const std::function<std::int32_t(std::shared_ptr<Session>&)>& open,
                        std::int32_t& handle) {
  Table& table = TheTable();
  {
    const std::lock_guard<std::mutex> lock(table.mutex);
    if (table.session || table.busy) {
      return Fail(K450_E_IN_USE, "this program has the controller open already (handle " +
                                     std::to_string(table.handle) + ")");
    }
    // The largest number is never given out, so `next++` below cannot overflow.
    if (table.next == std::numeric_limits<std::int32_t>::max()) {
      return Fail(K450_E_IN_USE, "this program has used up its handles");
    }
    table.busy = true;
  }
  std::shared_ptr<Session> session;
  const std::int32_t result = open(session);
  const std::lock_guard<std::mutex> lock(table.mutex);
  // Cleared before the result is looked at, so a failed open leaves the table free for another
  // try.
  table.busy = false;
  if (result != K450_OK) return result;
  table.session = std::move(session);
  table.handle = table.next++;
  handle = table.handle;
  return K450_OK;
}

std::shared_ptr<Session> FindSession(std::int32_t handle) {
  Table& table = TheTable();
  const std::lock_guard<std::mutex> lock(table.mutex);
  if (handle <= 0 || handle != table.handle || !table.session) {
    NotOpen(handle);
    return nullptr;
  }
  return table.session;
}

std::int32_t CloseHandle(std::int32_t handle) {
  Table& table = TheTable();
  std::shared_ptr<Session> session;
  {
    const std::lock_guard<std::mutex> lock(table.mutex);
    if (handle <= 0 || handle != table.handle || !table.session) return NotOpen(handle);
    // Emptied before Close runs: from here on new calls with this handle get K450_E_NOT_OPEN,
    // while `busy` refuses an open until Close has returned.
    session = std::move(table.session);
    table.handle = 0;
    table.busy = true;
  }
  session->Close();
  const std::lock_guard<std::mutex> lock(table.mutex);
  table.busy = false;
  return K450_OK;
}

}  // namespace k450
