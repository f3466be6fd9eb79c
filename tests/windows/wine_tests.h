// What the tests under Wine share: STGLINK.DLL, bound once by the test main.
#ifndef TESTS_WINDOWS_WINE_TESTS_H
#define TESTS_WINDOWS_WINE_TESTS_H

#include "stglink_library.h"

namespace wine_test {

// The library beside the test program, loaded and bound before the first case.
const StglinkLibrary& Stglink();

}  // namespace wine_test

#endif
