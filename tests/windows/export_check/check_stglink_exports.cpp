// check_stglink_exports --machine x86|x64 FILE
// Prints the export table and imports of FILE and checks that it is STGLINK.DLL as the
// operators' programs bind it. Exit 0: as it must be; 1: faults found (listed); 2: FILE is no
// readable PE file, or bad arguments.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string_view>

#include "pe_image.h"
#include "stglink_exports.h"

namespace {

int usage() {
  std::fputs("usage: check_stglink_exports --machine x86|x64 FILE\n", stderr);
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
  if (argc != 4 || std::string_view(argv[1]) != "--machine") return usage();
  const std::string_view machineName = argv[2];
  std::uint16_t machine = 0;
  if (machineName == "x86") {
    machine = pe::kMachineI386;
  } else if (machineName == "x64") {
    machine = pe::kMachineAmd64;
  } else {
    return usage();
  }
  const char* path = argv[3];

  pe::Image image;
  try {
    image = pe::readImageFile(path);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", path, error.what());
    return 2;
  }

  std::printf("%s\n", path);
  print(image);
  const auto faults = stglink_exports::findFaults(image, machine);
  for (const std::string& fault : faults) std::printf("FAULT: %s\n", fault.c_str());
  if (!faults.empty()) return 1;
  std::printf("OK: exactly the seven USBDrv_ exports, ordinals 1 to 7; system DLLs only\n");
  return 0;
}
