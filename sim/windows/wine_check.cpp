#include "wine_check.h"

namespace sim {

bool IsWineNtdll(HMODULE ntdll) {
  // GetProcAddress without a module would look in the program itself.
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

int RefuseOutsideWine(HMODULE ntdll, std::FILE* errors) {
  if (IsWineNtdll(ntdll)) return 0;
  std::fputs(kNotUnderWine, errors);
  std::fflush(errors);
  return kNotUnderWineStatus;
}

}  // namespace sim
