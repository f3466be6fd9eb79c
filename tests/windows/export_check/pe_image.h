// What a Windows DLL exports and imports, read from its PE file. Every offset is checked
// against the file: a damaged or foreign file is refused with pe::FormatError, never read past.
#ifndef TESTS_WINDOWS_EXPORT_CHECK_PE_IMAGE_H
#define TESTS_WINDOWS_EXPORT_CHECK_PE_IMAGE_H

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace pe {

inline constexpr std::uint16_t kMachineI386 = 0x014C;
inline constexpr std::uint16_t kMachineAmd64 = 0x8664;

struct Export {
  std::uint32_t ordinal = 0;
  std::string name;  // empty for a function exported by ordinal only
  bool forwarded = false;
};

struct Image {
  std::uint16_t machine = 0;
  // One entry per exported name, and one for each function that has no name; by ordinal.
  std::vector<Export> exports;
  std::vector<std::string> importedDlls;
};

class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Image readImage(std::span<const std::byte> file);
Image readImageFile(const std::filesystem::path& path);

}  // namespace pe

#endif
