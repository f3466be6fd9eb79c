// A small record that the host and the controller share through a regular file of the
// device directory, mapped into both. Each record type starts with a `magic` of its own,
// written last by the side that makes it, so a file of another kind or another length
// never maps as one.
#ifndef PLATFORM_SHARED_RECORD_H
#define PLATFORM_SHARED_RECORD_H

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace platform {

// The open regular file `fd` mapped shared, read and write, when it is `size` bytes long;
// nullptr otherwise. With `make`, the file is first given that length.
void* MapSharedFile(int fd, std::size_t size, bool make);
void UnmapShared(void* address, std::size_t size);

template <typename Record>
class SharedRecord {
 public:
  SharedRecord() = default;
  SharedRecord(SharedRecord&& other) noexcept : record_(std::exchange(other.record_, nullptr)) {}
  SharedRecord& operator=(SharedRecord&& other) noexcept {
    if (this != &other) {
      Reset();
      record_ = std::exchange(other.record_, nullptr);
    }
    return *this;
  }
  SharedRecord(const SharedRecord&) = delete;
  SharedRecord& operator=(const SharedRecord&) = delete;
  ~SharedRecord() { Reset(); }

  // The record of the open file `fd`, when it holds one whole.
  static SharedRecord Map(int fd) {
    SharedRecord shared;
    auto* record = static_cast<Record*>(MapSharedFile(fd, sizeof(Record), false));
    if (record != nullptr && record->magic == Record::kMagic) {
      shared.record_ = record;
    } else if (record != nullptr) {
      UnmapShared(record, sizeof(Record));
    }
    return shared;
  }
  // A new record in the open, empty file `fd`, made by `Record::Init`, which returns false
  // when the record cannot be made.
  static SharedRecord Make(int fd) {
    SharedRecord shared;
    void* address = MapSharedFile(fd, sizeof(Record), true);
    if (address == nullptr) return shared;
    auto* record = new (address) Record{};
    if (!record->Init()) {
      UnmapShared(address, sizeof(Record));
      return shared;
    }
    record->magic = Record::kMagic;
    shared.record_ = record;
    return shared;
  }

  explicit operator bool() const { return record_ != nullptr; }
  Record* operator->() const { return record_; }
  Record& operator*() const { return *record_; }

  // Unmaps the record; nothing that points into it may be used afterwards.
  void Reset() {
    if (record_ != nullptr) UnmapShared(std::exchange(record_, nullptr), sizeof(Record));
  }

 private:
  Record* record_ = nullptr;
};

}  // namespace platform

#endif
