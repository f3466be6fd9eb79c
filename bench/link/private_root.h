// A fresh registry root (mode 0700) named in STGLINK_DEVICE_ROOT for this process and the
// programs it starts; removed with its contents at the end.
#ifndef BENCH_LINK_PRIVATE_ROOT_H
#define BENCH_LINK_PRIVATE_ROOT_H

#include <string>

namespace bench_link {

class PrivateRoot {
 public:
  PrivateRoot();  // throws when no directory can be made
  PrivateRoot(const PrivateRoot&) = delete;
  PrivateRoot& operator=(const PrivateRoot&) = delete;
  ~PrivateRoot();

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace bench_link

#endif
