/*
 * Makes a temporary directory and names it in the environment, so programs that need it must be
 * started while the object lives.
 */
#include "private_root.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace bench_link {

PrivateRoot::PrivateRoot() {
  std::string pattern = (std::filesystem::temp_directory_path() / "stgbench-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  path_ = pattern;
  setenv("STGLINK_DEVICE_ROOT", path_.c_str(), 1);
}

PrivateRoot::~PrivateRoot() {
  unsetenv("STGLINK_DEVICE_ROOT");
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace bench_link
