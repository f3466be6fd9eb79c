/*
 * Turns the bytes of a PE file into its machine type, export list and imported DLL names. The
 * headers are parsed first, because the export and import tables are given as addresses in the
 * loaded image and need the section table to become file offsets. Each read then passes through
 * that mapping and a bounds check, and the first value that does not fit ends the whole parse with
 * FormatError, so a caller gets a complete Image or none.
 */
#include "pe_image.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

namespace pe {
namespace {

// Little-endian fields at file offsets, each one checked to lie inside the file.
class FileBytes {
 public:
  // Keeps a view and copies nothing, so the caller's bytes must outlive this object and the PeFile
  // that holds it.
  explicit FileBytes(std::span<const std::byte> bytes) : bytes_(bytes) {}

  std::size_t size() const { return bytes_.size(); }

  std::uint32_t field(std::size_t offset, std::size_t width) const {
    require(offset, width);
    std::uint32_t value = 0;
    // Goes from the last byte to the first, since the last is the most significant: 4D 5A gives
    // 0x5A, then 0x5A4D. A width above 4 would push the top bytes out of the result.
    for (std::size_t i = width; i > 0; --i) {
      value = (value << 8) | std::to_integer<std::uint32_t>(bytes_[offset + i - 1]);
    }
    return value;
  }
  std::uint16_t u16(std::size_t offset) const {
    return static_cast<std::uint16_t>(field(offset, 2));
  }
  std::uint32_t u32(std::size_t offset) const { return field(offset, 4); }

  std::string cString(std::size_t offset) const {
    constexpr std::size_t kLongestName = 512;
    std::string text;
    for (std::size_t at = offset;; ++at) {
      require(at, 1);
      const char c = static_cast<char>(bytes_[at]);
      if (c == '\0') return text;
      // Tested after the terminator, so a name of exactly 512 characters still passes and a longer
      // one is refused.
      if (text.size() == kLongestName) throw FormatError("a name in the file has no end");
      text.push_back(c);
    }
  }

  void require(std::size_t offset, std::size_t length) const {
    // Subtracting avoids offset + length, which could wrap round and pass. In a file of 100 bytes,
    // offset 98 leaves 2, so a length of 4 throws.
    if (offset > bytes_.size() || length > bytes_.size() - offset) {
      throw FormatError("the file ends before its headers say it does (truncated?)");
    }
  }

 private:
  std::span<const std::byte> bytes_;
};

struct Section {
  std::uint32_t virtualAddress;
  std::uint32_t virtualSize;
  std::uint32_t rawOffset;
  std::uint32_t rawSize;
};

struct DataDirectory {
  std::uint32_t rva = 0;
  std::uint32_t size = 0;
};

// The headers, and the mapping of an address in the loaded image (RVA) to a file offset.
class PeFile {
 public:
  explicit PeFile(std::span<const std::byte> bytes) : file_(bytes) {
    // The size test comes first: 0x40 bytes are the whole DOS header, including the PE header's
    // offset at 0x3C.
    if (file_.size() < 0x40 || file_.u16(0) != 0x5A4D) throw FormatError("not a PE file (no MZ)");
    const std::size_t peHeader = file_.u32(0x3C);
    if (file_.u32(peHeader) != 0x00004550) throw FormatError("not a PE file (no PE signature)");
    machine_ = file_.u16(peHeader + 4);
    const std::size_t sectionCount = file_.u16(peHeader + 6);
    const std::size_t optionalSize = file_.u16(peHeader + 20);
    // The signature takes 4 bytes and the COFF header 20; the optional header follows them.
    const std::size_t optional = peHeader + 24;

    std::size_t directories = 0;
    std::size_t directoryCountField = 0;
    // The two layouts put the directories 16 bytes apart: PE32+ widens five fields from 4 to 8
    // bytes and drops one of 4.
    switch (file_.u16(optional)) {
      case 0x10B:  // PE32
        directoryCountField = optional + 92;
        directories = optional + 96;
        break;
      case 0x20B:  // PE32+
        directoryCountField = optional + 108;
        directories = optional + 112;
        break;
      default:
        throw FormatError("unknown optional header kind");
    }
    const std::uint32_t directoryCount = file_.u32(directoryCountField);
    // A file may declare fewer directories than are wanted here. Those it lacks keep rva 0, which
    // the readers below take as no table.
    for (std::size_t i = 0; i < std::min<std::size_t>(directoryCount, kDirectories); ++i) {
      const std::size_t at = directories + 8 * i;
      if (at + 8 > optional + optionalSize) throw FormatError("data directories overrun");
      directory_[i] = {file_.u32(at), file_.u32(at + 4)};
    }

    const std::size_t sectionTable = optional + optionalSize;
    for (std::size_t i = 0; i < sectionCount; ++i) {
      const std::size_t at = sectionTable + 40 * i;
      // The file stores size before address in both pairs, while Section has the address or offset
      // first, hence the order 12, 8, 20, 16.
      sections_.push_back(
          {file_.u32(at + 12), file_.u32(at + 8), file_.u32(at + 20), file_.u32(at + 16)});
    }
  }

  std::uint16_t machine() const { return machine_; }
  DataDirectory exportDirectory() const { return directory_[0]; }
  DataDirectory importDirectory() const { return directory_[1]; }

  // With virtualAddress 0x1000, rawOffset 0x400 and rawSize 0x200, RVA 0x1010 maps to offset
  // 0x410. If virtualSize is 0x300, RVA 0x1250 is in the section but has no bytes in the file, and
  // throws.
  std::size_t offsetOf(std::uint32_t rva) const {
    for (const Section& s : sections_) {
      // Either size can be the larger: file data is padded to an alignment, and memory may go on
      // past the data with zeros.
      const std::uint32_t extent = std::max(s.virtualSize, s.rawSize);
      if (rva >= s.virtualAddress && rva - s.virtualAddress < extent) {
        const std::uint32_t into = rva - s.virtualAddress;
        if (into >= s.rawSize) throw FormatError("an address points past its section's data");
        return std::size_t{s.rawOffset} + into;
      }
    }
    throw FormatError("an address lies in no section");
  }

  std::uint16_t u16At(std::uint32_t rva) const { return file_.u16(offsetOf(rva)); }
  std::uint32_t u32At(std::uint32_t rva) const { return file_.u32(offsetOf(rva)); }
  std::string cStringAt(std::uint32_t rva) const { return file_.cString(offsetOf(rva)); }

  // A table of count entries of the given width at rva must lie inside the file.
  void requireTable(std::uint32_t rva, std::uint32_t count, std::size_t width) const {
    // An empty table may have address 0, which offsetOf() would refuse as lying in no section.
    if (count == 0) return;
    file_.require(offsetOf(rva), std::size_t{count} * width);
  }

 private:
  static constexpr std::size_t kDirectories = 2;  // exports, imports
  FileBytes file_;
  std::uint16_t machine_ = 0;
  DataDirectory directory_[kDirectories];
  std::vector<Section> sections_;
};

std::vector<Export> readExports(const PeFile& file) {
  const DataDirectory directory = file.exportDirectory();
  if (directory.rva == 0) return {};
  const std::uint32_t base = file.u32At(directory.rva + 16);
  const std::uint32_t functionCount = file.u32At(directory.rva + 20);
  const std::uint32_t nameCount = file.u32At(directory.rva + 24);
  const std::uint32_t functions = file.u32At(directory.rva + 28);
  const std::uint32_t names = file.u32At(directory.rva + 32);
  const std::uint32_t nameOrdinals = file.u32At(directory.rva + 36);
  file.requireTable(functions, functionCount, 4);
  file.requireTable(names, nameCount, 4);
  file.requireTable(nameOrdinals, nameCount, 2);

  // Several names may share one function, so they are gathered by slot first; the loop over slots
  // then yields the exports in ordinal order.
  std::map<std::uint32_t, std::vector<std::string>> namesBySlot;
  for (std::uint32_t i = 0; i < nameCount; ++i) {
    // The table holds slots counted from 0, not ordinals: with base 1, a stored 2 means ordinal 3.
    const std::uint32_t slot = file.u16At(nameOrdinals + 2 * i);
    if (slot >= functionCount) throw FormatError("an export name refers to no function");
    namesBySlot[slot].push_back(file.cStringAt(file.u32At(names + 4 * i)));
  }

  std::vector<Export> exports;
  for (std::uint32_t slot = 0; slot < functionCount; ++slot) {
    const std::uint32_t address = file.u32At(functions + 4 * slot);
    if (address == 0) continue;  // an unused ordinal
    // An address inside the export directory itself points to the text naming another DLL's
    // function, not to code.
    const bool forwarded = address >= directory.rva && address - directory.rva < directory.size;
    const std::uint32_t ordinal = base + slot;
    const auto named = namesBySlot.find(slot);
    if (named == namesBySlot.end()) {
      exports.push_back({ordinal, {}, forwarded});
      continue;
    }
    for (const std::string& name : named->second) exports.push_back({ordinal, name, forwarded});
  }
  return exports;
}

std::vector<std::string> readImportedDlls(const PeFile& file) {
  const DataDirectory directory = file.importDirectory();
  std::vector<std::string> dlls;
  if (directory.rva == 0) return dlls;
  constexpr std::uint32_t kDescriptorSize = 20;
  // The walk goes by the zero name field alone and does not use the directory's size. If the end
  // marker is missing, it goes on until a read throws.
  for (std::uint32_t at = directory.rva;; at += kDescriptorSize) {
    const std::uint32_t name = file.u32At(at + 12);
    if (name == 0) return dlls;  // the all-zero descriptor ends the list
    dlls.push_back(file.cStringAt(name));
  }
}

}  // namespace

Image readImage(std::span<const std::byte> bytes) {
  const PeFile file(bytes);
  // The Image owns its strings, so it stays valid after the bytes are gone.
  return {file.machine(), readExports(file), readImportedDlls(file)};
}

Image readImageFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FormatError("cannot open " + path.string());
  std::vector<char> chars{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw FormatError("cannot read " + path.string());
  return readImage(std::as_bytes(std::span(chars)));
}

}  // namespace pe
