// check_stglink_exports --machine x86|x64 [--def DEF] FILE
// Prints the export table and imports of FILE and checks that it is STGLINK.DLL as the
// operators' programs bind it, or with --def, a DLL that exports exactly what the
// module-definition file DEF names, at its ordinals. Exit 0: as it must be; 1: faults found
// (listed); 2: FILE is no readable PE file, DEF no readable .def file, or bad arguments.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "pe_image.h"
#include "stglink_exports.h"

namespace {

int usage() {
  std::fputs("usage: check_stglink_exports --machine x86|x64 [--def DEF] FILE\n", stderr);
  return 2;
}

void print(const pe::Image& image) {
  std::printf("machine 0x%04X\nexports:\n", static_cast<unsigned>(image.machine));
  for (const pe::Export& e : image.exports) {
    std::printf("  %3u %s%s\n", static_cast<unsigned>(e.ordinal),
                e.name.empty() ? "(no name)" : e.name.c_str(), e.forwarded ? " (forwarded)" : "");
  }
  std::printf("imports:");
  for (const std::string& dll : image.importedDlls) std::printf(" %s", dll.c_str());
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc != 4 && argc != 6) || std::string_view(argv[1]) != "--machine") return usage();
  if (argc == 6 && std::string_view(argv[3]) != "--def") return usage();
  const std::string_view machineName = argv[2];
  std::uint16_t machine = 0;
  if (machineName == "x86") {
    machine = pe::kMachineI386;
  } else if (machineName == "x64") {
    machine = pe::kMachineAmd64;
  } else {
    return usage();
  }
  const char* path = argv[argc - 1];

  // The expected exports: STGLINK.DLL's, or those of the .def file.
  std::string defText;
  std::vector<stglink_exports::NamedOrdinal> fromDef;
  if (argc == 6) {
    std::ifstream def(argv[4], std::ios::binary);
    std::ostringstream text;
    text << def.rdbuf();
    if (!def) {
      std::fprintf(stderr, "%s: cannot open\n", argv[4]);
      return 2;
    }
    defText = text.str();
    try {
      fromDef = stglink_exports::readDefExports(defText);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s: %s\n", argv[4], error.what());
      return 2;
    }
  }

  pe::Image image;
  try {
    image = pe::readImageFile(path);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", path, error.what());
    return 2;
  }

  std::printf("%s\n", path);
  print(image);
  const auto faults = fromDef.empty() ? stglink_exports::findFaults(image, machine)
                                      : stglink_exports::findFaults(image, machine, fromDef);
  for (const std::string& fault : faults) std::printf("FAULT: %s\n", fault.c_str());
  if (!faults.empty()) return 1;
  if (fromDef.empty()) {
    std::printf("OK: exactly the seven USBDrv_ exports, ordinals 1 to 7; system DLLs only\n");
  } else {
    std::printf("OK: exactly the %zu exports of %s at their ordinals; system DLLs only\n",
                fromDef.size(), argv[4]);
  }
  return 0;
}
