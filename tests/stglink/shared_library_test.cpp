// The shipped libstglink.so: what it exports, that it carries none of the test variant's
// fault hooks, and that it reaches a controller when a program loads it by file name as the
// panel does.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "file_text.h"
#include "sim_process.h"
#include "stglink.h"

namespace {

const std::set<std::string> kExports = {"USBDrv_Close", "USBDrv_Init",       "USBDrv_Open",
                                        "USBDrv_Read",  "USBDrv_StatusRead", "USBDrv_Version",
                                        "USBDrv_Write"};

// The symbols that the library defines in its dynamic symbol table, by name, with nm's type.
std::map<std::string, std::string> DefinedDynamicSymbols() {
  const std::string command =
      std::string("'") + NM_PATH + "' -D --defined-only '" + STGLINK_LIBRARY + "'";
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) return {};
  std::map<std::string, std::string> symbols;
  char line[512];
  while (std::fgets(line, sizeof line, out) != nullptr) {
    std::istringstream fields(line);
    std::string address, type, name;
    if (fields >> address >> type >> name) symbols[name] = type;
  }
  if (pclose(out) != 0) return {};
  return symbols;
}

TEST(SharedLibraryTest, ExportsTheSevenFunctionsAndNothingElse) {
  const std::map<std::string, std::string> symbols = DefinedDynamicSymbols();
  std::set<std::string> names;
  for (const auto& [name, type] : symbols) {
    names.insert(name);
    EXPECT_EQ(type, "T") << name << " is not a function of the library's text";
  }
  EXPECT_EQ(names, kExports);
}

// What the fault hooks leave in a binary: their functions' names and their source file's.
const char* const kHookTraces[] = {"FailNext", "TakeFault", "fault_injection.cpp"};

// The hook functions among all the symbols of `binary`, demangled, as nm lists them.
std::vector<std::string> HookSymbols(const std::string& binary) {
  const std::string command = std::string("'") + NM_PATH + "' -C '" + binary + "'";
  std::vector<std::string> found;
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) return {"(nm did not run)"};
  char line[1024];
  while (std::fgets(line, sizeof line, out) != nullptr) {
    const std::string text = line;
    for (const char* hook : {"platform::FailNext", "platform::TakeFault"}) {
      if (text.find(hook) != std::string::npos) found.push_back(hook);
    }
  }
  if (pclose(out) != 0) return {"(nm failed)"};
  return found;
}

// The traces of the hooks anywhere in the bytes of `binary`: symbol and debugging tables,
// strings.
std::vector<std::string> HookTraces(const std::string& binary) {
  const std::string bytes = test_support::ReadFileText(binary);
  std::vector<std::string> found;
  for (const char* trace : kHookTraces) {
    if (bytes.find(trace) != std::string::npos) found.push_back(trace);
  }
  return found;
}

TEST(SharedLibraryTest, CarriesNoFaultHooks) {
  ASSERT_FALSE(test_support::ReadFileText(STGLINK_LIBRARY).empty());
  EXPECT_EQ(HookSymbols(STGLINK_LIBRARY), std::vector<std::string>{});
  EXPECT_EQ(HookTraces(STGLINK_LIBRARY), std::vector<std::string>{});

  // The same looks find the hooks in the platform that the tests link.
  const std::vector<std::string> hooked = HookSymbols(HOOKED_PLATFORM);
  EXPECT_EQ(std::set<std::string>(hooked.begin(), hooked.end()),
            (std::set<std::string>{"platform::FailNext", "platform::TakeFault"}));
  EXPECT_EQ(HookTraces(HOOKED_PLATFORM),
            std::vector<std::string>(std::begin(kHookTraces), std::end(kHookTraces)));
}

class LoadedLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    library_ = dlopen(STGLINK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << dlerror();
  }
  void TearDown() override {
    if (library_ != nullptr) dlclose(library_);
  }

  template <typename Function>
  Function* Bind(const char* name) {
    void* address = dlsym(library_, name);
    EXPECT_NE(address, nullptr) << name;
    return reinterpret_cast<Function*>(address);
  }

  test_support::PrivateRoot root_;
  void* library_ = nullptr;
};

TEST_F(LoadedLibraryTest, AsksTheSimulatedControllerForItsIdentity) {
  test_support::SimProcess sim(K450SIM_PATH, {"--idn", "VELTRA,K450,TEST,2.5"});
  ASSERT_TRUE(sim.Ready());

  auto* init = Bind<decltype(USBDrv_Init)>("USBDrv_Init");
  auto* open = Bind<decltype(USBDrv_Open)>("USBDrv_Open");
  auto* write = Bind<decltype(USBDrv_Write)>("USBDrv_Write");
  auto* read = Bind<decltype(USBDrv_Read)>("USBDrv_Read");
  auto* close = Bind<decltype(USBDrv_Close)>("USBDrv_Close");
  auto* version = Bind<decltype(USBDrv_Version)>("USBDrv_Version");
  ASSERT_FALSE(HasFailure());

  STGLINK_LONG number = 0;
  EXPECT_EQ(version(&number), 1);
  EXPECT_EQ(number, 0x00010000);
  ASSERT_EQ(init(), 1);
  ASSERT_EQ(open(), 1);
  STGLINK_DWORD count = 0;
  ASSERT_NE(write("*IDN?\r", 6, &count), 0);
  EXPECT_EQ(count, 6u);
  std::string reply;
  char buffer[256];
  while (reply.find('\r') == std::string::npos && read(buffer, sizeof buffer, &count) != 0) {
    reply.append(buffer, count);
  }
  EXPECT_EQ(reply, "VELTRA,K450,TEST,2.5\r");
  EXPECT_NE(close(), 0);
  EXPECT_EQ(close(), 0);
}

}  // namespace
