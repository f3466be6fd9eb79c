// Binding at first call, against the fake library: nothing is loaded before the first
// call of a library function, and the library stays loaded after it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "def_usb.h"
#include "fake_library_test.h"
#include "grb_usb.h"

namespace {

bool LibraryLoaded() {
  void* library = dlopen(def_usb::kLibraryFile, RTLD_NOW | RTLD_NOLOAD);
  if (library != nullptr) dlclose(library);
  return library != nullptr;
}

// The checks run in a child that the "threadsafe" death-test style starts afresh from
// the program file, so no earlier test of this process can have loaded the library.
void ExpectInFreshProcess(void (*checks)()) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        checks();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

using BindingTest = link_test::FakeLibraryTest;

TEST_F(BindingTest, LoadedAtFirstCallNotBefore) {
  ExpectInFreshProcess([] {
    if (LibraryLoaded()) {
      std::cerr << "loaded before the first call";
      std::exit(1);
    }
    std::int32_t version = 0;
    if (def_usb::USBDrv_Version(version) != 1 || version != 0x00010000) {
      std::cerr << "USBDrv_Version gave the wrong answer";
      std::exit(1);
    }
    if (!LibraryLoaded()) {
      std::cerr << "not loaded after the first call";
      std::exit(1);
    }
  });
}

// At start-up the panel closes a driver it has not opened: that binds nothing.
TEST_F(BindingTest, CloseDriverAtStartLoadsNothing) {
  ExpectInFreshProcess([] {
    grb_usb::CloseDriver();
    if (LibraryLoaded()) {
      std::cerr << "CloseDriver loaded the library";
      std::exit(1);
    }
  });
}

// Each function keeps the address it was bound to: later calls reach the same library.
TEST_F(BindingTest, EveryCallReachesTheLibrary) {
  std::uint32_t count = 0;
  char buffer[4] = {};
  def_usb::USBDrv_Init();
  def_usb::USBDrv_Init();
  EXPECT_EQ(def_usb::USBDrv_Write("ab", 2, count), 1);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(def_usb::USBDrv_Read(buffer, sizeof buffer, count), 0);
  EXPECT_EQ(count, 0u);
  def_usb::USBDrv_Close();
  EXPECT_EQ(fake_.Calls(),
            (std::vector<std::string>{"Init", "Init", "Write 2 \"ab\"", "Read 4", "Close"}));
}

// BindAll binds every function at once, and the calls after it reach the library.
TEST_F(BindingTest, BindAllBindsEveryFunction) {
  ExpectInFreshProcess([] {
    std::string detail;
    if (!def_usb::BindAll(detail) || !detail.empty()) {
      std::cerr << "BindAll failed: " << detail;
      std::exit(1);
    }
    if (!LibraryLoaded()) {
      std::cerr << "BindAll loaded nothing";
      std::exit(1);
    }
    std::int32_t version = 0;
    if (def_usb::USBDrv_Version(version) != 1 || version != 0x00010000) {
      std::cerr << "USBDrv_Version gave the wrong answer";
      std::exit(1);
    }
  });
}

}  // namespace
