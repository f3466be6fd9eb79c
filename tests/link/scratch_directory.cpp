/*
 * Makes a uniquely named directory under the system's temporary path, points STGLINK_DEVICE_ROOT
 * into it, and deletes the tree on destruction.
 */
#include "scratch_directory.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace link_test {

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "link-test-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  // mkdtemp needs a terminated, writable buffer, because it replaces the Xs in place.
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
  path_ = name.data();
  setenv("STGLINK_DEVICE_ROOT", File("root").c_str(), 1);
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace link_test
