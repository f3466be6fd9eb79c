#include "shared_record.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

void* MapSharedFile(int fd, std::size_t size, bool make) {
  if (make && ftruncate(fd, static_cast<off_t>(size)) != 0) return nullptr;
  struct stat file {};
  // A file of any other length is not a record; a shorter one could not be read whole.
  if (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode) || file.st_size != static_cast<off_t>(size)) {
    return nullptr;
  }
  void* address = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return address == MAP_FAILED ? nullptr : address;
}

void UnmapShared(void* address, std::size_t size) { munmap(address, size); }

}  // namespace platform
