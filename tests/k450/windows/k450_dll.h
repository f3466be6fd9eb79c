// K450.DLL as a program that loads it at run time binds it (LabVIEW, MATLAB, ctypes): loaded
// by its path, each call looked up by its undecorated name.
#ifndef TESTS_K450_WINDOWS_K450_DLL_H
#define TESTS_K450_WINDOWS_K450_DLL_H

#include <windows.h>

#include <string>

#include "k450.h"

namespace k450_wine {

struct K450Dll {
  HMODULE module = nullptr;
  decltype(&k450_version) version = nullptr;
  decltype(&k450_result_text) resultText = nullptr;
  decltype(&k450_last_detail) lastDetail = nullptr;
  decltype(&k450_open) open = nullptr;
  decltype(&k450_close) close = nullptr;
  decltype(&k450_identity) identity = nullptr;
  decltype(&k450_query) query = nullptr;
  decltype(&k450_status) status = nullptr;
  decltype(&k450_position) position = nullptr;
  decltype(&k450_set_profile) setProfile = nullptr;
  decltype(&k450_move_by) moveBy = nullptr;
  decltype(&k450_stop) stop = nullptr;
  decltype(&k450_axis_moving) axisMoving = nullptr;
  decltype(&k450_wait) wait = nullptr;
};

// LoadLibraryA(`path`) and GetProcAddress of each name; false, with `error` naming what
// failed, when the DLL or a call is missing.
bool LoadK450(const std::string& path, K450Dll& dll, std::string& error);

// The DLL bound by the test main.
const K450Dll& Dll();
void SetDll(const K450Dll& dll);

// The calling thread's detail of its last failure.
std::string LastDetail();

}  // namespace k450_wine

#endif
