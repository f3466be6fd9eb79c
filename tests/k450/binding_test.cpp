// libk450.so as a program finds it: loaded by its file name from a folder of its own, it
// binds the libstglink.so beside it (its run path is its own folder), and without one, or
// with one that lacks a function, its open fails as K450_E_LIBRARY with a detail that names
// what is missing, and the program goes on.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "k450.h"
#include "private_root_test.h"
#include "sim_process.h"

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

// libk450.so copied into a folder of the test's, loaded from there, its calls looked up.
class CopiedLibrary {
 public:
  CopiedLibrary(const fs::path& folder, const char* stglinkBeside) {
    fs::create_directories(folder);
    fs::copy_file(LIBK450_PATH, folder / "libk450.so");
    if (stglinkBeside != nullptr) fs::copy_file(stglinkBeside, folder / "libstglink.so");
    module_ = dlopen((folder / "libk450.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module_ == nullptr) return;
    open = reinterpret_cast<decltype(open)>(dlsym(module_, "k450_open"));
    close = reinterpret_cast<decltype(close)>(dlsym(module_, "k450_close"));
    lastDetail = reinterpret_cast<decltype(lastDetail)>(dlsym(module_, "k450_last_detail"));
    version = reinterpret_cast<decltype(version)>(dlsym(module_, "k450_version"));
  }
  CopiedLibrary(const CopiedLibrary&) = delete;
  CopiedLibrary& operator=(const CopiedLibrary&) = delete;
  bool Loaded() const {
    return module_ != nullptr && open != nullptr && close != nullptr && lastDetail != nullptr &&
           version != nullptr;
  }
  std::string Detail() const {
    char text[K450_TEXT_SIZE] = {};
    return lastDetail(text, sizeof text) == K450_OK ? text : "";
  }

  decltype(&k450_open) open = nullptr;
  decltype(&k450_close) close = nullptr;
  decltype(&k450_last_detail) lastDetail = nullptr;
  decltype(&k450_version) version = nullptr;

 private:
  void* module_ = nullptr;  // kept loaded for the life of the test process
};

using BindingTest = test_support::PrivateRootTest;

TEST_F(BindingTest, WithoutTheTransportLibraryOpenNamesItAndTheProgramGoesOn) {
  const CopiedLibrary library(root_.File("alone"), nullptr);
  ASSERT_TRUE(library.Loaded()) << dlerror();
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::int32_t handle = -5;
    EXPECT_EQ(library.open(&handle), K450_E_LIBRARY);
    EXPECT_EQ(handle, -5);
    const std::string detail = library.Detail();
    EXPECT_NE(detail.find("libstglink.so"), std::string::npos) << detail;
    EXPECT_NE(detail.find("cannot open shared object file"), std::string::npos) << detail;
  }
  char version[K450_TEXT_SIZE] = {};
  EXPECT_EQ(library.version(version, sizeof version), K450_OK);
}

TEST_F(BindingTest, ALibraryWithoutAFunctionIsNamedWithIt) {
  if (kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's dlopen does not follow run paths";
  const CopiedLibrary library(root_.File("lacking"), FAKE_STGLINK_WITHOUT_VERSION_PATH);
  ASSERT_TRUE(library.Loaded()) << dlerror();
  std::int32_t handle = -5;
  EXPECT_EQ(library.open(&handle), K450_E_LIBRARY);
  const std::string detail = library.Detail();
  EXPECT_NE(detail.find("USBDrv_Version"), std::string::npos) << detail;
  EXPECT_NE(detail.find("libstglink.so"), std::string::npos) << detail;
}

TEST_F(BindingTest, TheLibraryBesideItIsFoundWhereverItLies) {
  if (kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's dlopen does not follow run paths";
  test_support::SimProcess sim(K450SIM_PATH, {});
  ASSERT_TRUE(sim.Ready());
  const CopiedLibrary library(root_.File("installed"), LIBSTGLINK_PATH);
  ASSERT_TRUE(library.Loaded()) << dlerror();
  std::int32_t handle = 0;
  ASSERT_EQ(library.open(&handle), K450_OK) << library.Detail();
  EXPECT_EQ(library.close(handle), K450_OK);
}

}  // namespace
