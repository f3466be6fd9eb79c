// A fresh private directory for one test, removed with its contents afterwards.
#ifndef TESTS_LINK_SCRATCH_DIRECTORY_H
#define TESTS_LINK_SCRATCH_DIRECTORY_H

#include <string>

namespace link_test {

class ScratchDirectory {
 public:
  // Creates the directory (mode 0700) and sets STGLINK_DEVICE_ROOT to a registry root
  // inside it, so that no two tests share a root.
  ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  ~ScratchDirectory();

  const std::string& Path() const { return path_; }
  // `name` inside the directory.
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace link_test

#endif
