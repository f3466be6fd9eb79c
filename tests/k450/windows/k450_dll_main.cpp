// The main of K450.DLL's tests under Wine. Binds K450.DLL before the first case: from beside
// this program, or with --from-folder NAME, from the folder NAME below it, where K450.DLL and
// STGLINK.DLL are moved first, as a host program (LabVIEW, MATLAB) loads a DLL from a folder
// that is not its own: K450.DLL must then find the STGLINK.DLL beside itself.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "k450_dll.h"
#include "stglink_library.h"

namespace {

bool MoveInto(const std::string& folder, const char* file, std::string& error) {
  const std::string from = wine_test::FolderOf(nullptr) + file;
  const std::string to = folder + "\\" + file;
  if (MoveFileA(from.c_str(), to.c_str())) return true;
  error = "cannot move " + from + " to " + to + ": Windows error " + std::to_string(GetLastError());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::string path = wine_test::FolderOf(nullptr) + "K450.DLL";
  std::string error;
  if (argc == 3 && std::string(argv[1]) == "--from-folder") {
    const std::string folder = wine_test::FolderOf(nullptr) + argv[2];
    if (!CreateDirectoryA(folder.c_str(), nullptr) || !MoveInto(folder, "K450.DLL", error) ||
        !MoveInto(folder, "STGLINK.DLL", error)) {
      std::fprintf(stderr, "FAIL: %s\n",
                   error.empty() ? "cannot create the folder" : error.c_str());
      return 1;
    }
    path = folder + "\\K450.DLL";
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: %s [--from-folder NAME] [gtest options]\n", argv[0]);
    return 2;
  }
  k450_wine::K450Dll dll;
  if (!k450_wine::LoadK450(path, dll, error)) {
    std::fprintf(stderr, "FAIL: %s\n", error.c_str());
    return 1;
  }
  k450_wine::SetDll(dll);
  std::printf("testing %s\n", path.c_str());
  return RUN_ALL_TESTS();
}
