// The handles of open controllers. One controller per program for now: while one is open
// (or being opened or closed) another open is refused as in use. Handles are never given
// twice, so a stale handle stays not open.
#ifndef K450_HANDLE_TABLE_H
#define K450_HANDLE_TABLE_H

#include <cstdint>
#include <functional>
#include <memory>

#include "session.h"

namespace k450 {

// Opens through `open` (which gives K450_OK and the session, or a failure) unless a
// controller is open here already (K450_E_IN_USE); on success, `handle` receives the new
// handle.
std::int32_t OpenHandle(const std::function<std::int32_t(std::shared_ptr<Session>&)>& open,
                        std::int32_t& handle);

// The session of an open handle; nothing (with the detail set) when it is not open. The
// session lives as long as the caller holds it, also past a close in another thread.
std::shared_ptr<Session> FindSession(std::int32_t handle);

// Takes the handle out of the table and closes its session: K450_OK, or K450_E_NOT_OPEN.
std::int32_t CloseHandle(std::int32_t handle);

}  // namespace k450

#endif
