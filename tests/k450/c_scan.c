/* A scan in C89 through libk450: every axis moved by a step and back to its origin, the
   position read after each move. Prints one line per move; exit status 0 when every move
   ended where it should, 1 on a failure (its result and detail printed). */
#include <stdio.h>

#include "k450.h"

static int failed(const char* what, int32_t result) {
  char name[K450_TEXT_SIZE];
  char detail[K450_TEXT_SIZE];
  detail[0] = '\0';
  k450_last_detail(detail, (int32_t)sizeof detail);
  k450_result_text(result, name, (int32_t)sizeof name);
  printf("%s: %s (%ld): %s\n", what, name, (long)result, detail);
  return 1;
}

int main(void) {
  int32_t handle = 0;
  int32_t axis;
  int32_t result;
  int32_t position = 0;
  char identity[K450_TEXT_SIZE];

  result = k450_open(&handle);
  if (result != K450_OK) return failed("open", result);
  result = k450_identity(handle, identity, (int32_t)sizeof identity);
  if (result != K450_OK) return failed("identity", result);
  printf("controller %s\n", identity);
  for (axis = 1; axis <= 6; ++axis) {
    result = k450_set_profile(handle, axis, 100, 10, 20000);
    if (result != K450_OK) return failed("profile", result);
    result = k450_move_by(handle, axis, 100 * axis, 1, K450_TIMEOUT_DEFAULT, &position);
    if (result != K450_OK) return failed("step", result);
    printf("axis %ld at %ld\n", (long)axis, (long)position);
    if (position != 100 * axis) return 1;
    result = k450_home(handle, axis, 2, 1, 60.0, &position);
    if (result != K450_OK) return failed("origin", result);
    printf("axis %ld at %ld\n", (long)axis, (long)position);
    if (position != 0) return 1;
  }
  result = k450_close(handle);
  if (result != K450_OK) return failed("close", result);
  return 0;
}
