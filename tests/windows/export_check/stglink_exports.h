// What STGLINK.DLL (or another DLL, after its .def file) must export and may import, and the
// check of a DLL against it.
#ifndef TESTS_WINDOWS_EXPORT_CHECK_STGLINK_EXPORTS_H
#define TESTS_WINDOWS_EXPORT_CHECK_STGLINK_EXPORTS_H

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pe_image.h"

namespace stglink_exports {

struct NamedOrdinal {
  std::uint32_t ordinal;
  std::string_view name;
};

// Exactly these, undecorated, and nothing else: the names in alphabetical order.
inline constexpr std::array<NamedOrdinal, 7> kExports = {{
    {1, "USBDrv_Close"},
    {2, "USBDrv_Init"},
    {3, "USBDrv_Open"},
    {4, "USBDrv_Read"},
    {5, "USBDrv_StatusRead"},
    {6, "USBDrv_Version"},
    {7, "USBDrv_Write"},
}};

// The DLLs it may import from: Windows' own. A mingw runtime DLL (libgcc_s_*, libstdc++-6,
// libwinpthread-1) would have to be shipped beside it.
inline constexpr std::array<std::string_view, 3> kSystemDlls = {"KERNEL32.dll", "msvcrt.dll",
                                                                "SETUPAPI.dll"};

// One line per fault found; none when the image is what STGLINK.DLL must be, or with
// `expected`, a DLL that exports exactly those names at those ordinals.
std::vector<std::string> findFaults(const pe::Image& image, std::uint16_t machine,
                                    std::span<const NamedOrdinal> expected = kExports);

// The exports a module-definition file names: each line "name @ordinal" after EXPORTS.
// The names point into `text`. Throws std::runtime_error, naming the line, on a line of
// another form.
std::vector<NamedOrdinal> readDefExports(std::string_view text);

}  // namespace stglink_exports

#endif
