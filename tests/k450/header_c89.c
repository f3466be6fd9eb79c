/* k450.h as a C89 compiler sees it: every call declared with the types a caller of the
   interface passes, in the calling convention K450_CALL names. Compiled, not run. */
#include "k450.h"

#if defined(_WIN32) && !defined(_WIN64)
/* _WIN32 is defined on 64-bit Windows too, so both tests are needed to single out 32-bit builds.
   There the convention is part of a function pointer's type, and a call made with the wrong one
   unbalances the stack. The convention is written out here instead of borrowed from K450_CALL, so
   that a change of that macro shows up as a mismatch. */
#define EXPECTED_CALL __stdcall
#else
#define EXPECTED_CALL
#endif

/* The parameter types are spelled out by hand and not derived from k450.h. If the header changes a
   signature, the initialisers in header_c89_check no longer match, and the compiler reports it. */
typedef int32_t(EXPECTED_CALL* text_call)(char*, int32_t);
typedef int32_t(EXPECTED_CALL* result_text_call)(int32_t, char*, int32_t);
typedef int32_t(EXPECTED_CALL* open_call)(int32_t*);
typedef int32_t(EXPECTED_CALL* handle_call)(int32_t);
typedef int32_t(EXPECTED_CALL* handle_text_call)(int32_t, char*, int32_t);
typedef int32_t(EXPECTED_CALL* send_call)(int32_t, const char*);
typedef int32_t(EXPECTED_CALL* query_call)(int32_t, const char*, char*, int32_t);
typedef int32_t(EXPECTED_CALL* status_call)(int32_t, int32_t, int32_t*, int32_t*, int32_t*,
                                            int32_t*, char*, int32_t);
typedef int32_t(EXPECTED_CALL* axis_out_call)(int32_t, int32_t, int32_t*);
typedef int32_t(EXPECTED_CALL* axis_value_call)(int32_t, int32_t, int32_t);
typedef int32_t(EXPECTED_CALL* set_profile_call)(int32_t, int32_t, int32_t, int32_t, int32_t);
typedef int32_t(EXPECTED_CALL* profile_call)(int32_t, int32_t, int32_t*, int32_t*, int32_t*);
/* Serves k450_move_by, k450_move_to and k450_home alike: handle, axis, then pulses, target or
   origin method, the wait flag, the timeout and the position reached. */
typedef int32_t(EXPECTED_CALL* move_call)(int32_t, int32_t, int32_t, int32_t, double, int32_t*);
typedef int32_t(EXPECTED_CALL* any_moving_call)(int32_t, int32_t*);
typedef int32_t(EXPECTED_CALL* wait_call)(int32_t, int32_t, double, int32_t*);
typedef int32_t(EXPECTED_CALL* wait_poll_call)(int32_t, int32_t, int32_t*, int32_t*);

/* The separate prototype keeps compilers quiet that warn of an external function defined without
   one. */
int header_c89_check(void);

int header_c89_check(void) {
  /* C89 wants declarations ahead of statements, so all the pointers are set in initialisers. Each
     one is a type check done by the compiler. */
  text_call version = k450_version;
  result_text_call result_text = k450_result_text;
  text_call last_detail = k450_last_detail;
  open_call open = k450_open;
  handle_call close = k450_close;
  handle_text_call identity = k450_identity;
  send_call send = k450_send;
  query_call query = k450_query;
  status_call status = k450_status;
  axis_out_call position = k450_position;
  axis_value_call set_position = k450_set_position;
  set_profile_call set_profile = k450_set_profile;
  profile_call profile = k450_profile;
  move_call move_by = k450_move_by;
  move_call move_to = k450_move_to;
  move_call home = k450_home;
  axis_value_call jog = k450_jog;
  handle_call stop = k450_stop;
  axis_out_call axis_moving = k450_axis_moving;
  any_moving_call any_moving = k450_any_moving;
  wait_call wait = k450_wait;
  wait_poll_call wait_poll = k450_wait_poll;
  handle_call cancel = k450_cancel;
  /* Filled by assignment below, so each constant has to exist and convert to the element type. */
  int32_t codes[14];
  double timeouts[2];
  int32_t flags[8];
  codes[0] = K450_OK;
  codes[1] = K450_E_LIBRARY;
  codes[2] = K450_E_NO_CONTROLLER;
  codes[3] = K450_E_NOT_K4;
  codes[4] = K450_E_IN_USE;
  codes[5] = K450_E_SEND;
  codes[6] = K450_E_NO_REPLY;
  codes[7] = K450_E_ARGUMENT;
  codes[8] = K450_E_BUFFER;
  codes[9] = K450_E_LIMIT;
  codes[10] = K450_E_NOT_STARTED;
  codes[11] = K450_E_TIMEOUT;
  codes[12] = K450_E_CANCELLED;
  codes[13] = K450_E_NOT_OPEN;
  timeouts[0] = K450_TIMEOUT_DEFAULT;
  timeouts[1] = K450_TIMEOUT_NONE;
  flags[0] = K450_STATUS_SELECTABLE;
  flags[1] = K450_STATUS_MOVING;
  flags[2] = K450_STATUS_ORIGIN_RETURN;
  flags[3] = K450_STATUS_CW_LIMIT;
  flags[4] = K450_STATUS_CCW_LIMIT;
  flags[5] = K450_STATUS_CW_SOFT_LIMIT;
  flags[6] = K450_STATUS_CCW_SOFT_LIMIT;
  /* The sum only puts the remaining constants to use; it is no meaningful set of flags. */
  flags[7] = K450_STATUS_DISCONNECTED + K450_CW + K450_CCW + K450_TEXT_SIZE;
  /* Reads every pointer, so none is reported as unused. */
  return version != 0 && result_text != 0 && last_detail != 0 && open != 0 && close != 0 &&
         identity != 0 && send != 0 && query != 0 && status != 0 && position != 0 &&
         set_position != 0 && set_profile != 0 && profile != 0 && move_by != 0 && move_to != 0 &&
         home != 0 && jog != 0 && stop != 0 && axis_moving != 0 && any_moving != 0 && wait != 0 &&
         wait_poll != 0 && cancel != 0 && codes[13] + flags[7] + timeouts[0] > 0;
}
