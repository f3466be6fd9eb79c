// A test of libk450 against a real k450sim of its own, under a registry root of its own,
// through the C interface as a program calls it.
#ifndef TESTS_K450_LIBRARY_TEST_H
#define TESTS_K450_LIBRARY_TEST_H

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "k450.h"
#include "private_root_test.h"
#include "sim_process.h"

namespace k450_test {

// The line the simulator logs for each line it received.
std::vector<std::string> ReceivedLines(const std::string& log);

// The calling thread's detail of its last failure.
std::string LastDetail();

class LibraryTest : public test_support::PrivateRootTest {
 public:
  void TearDown() override;

  // Starts k450sim with `args`, logging to LogPath(); the test fails when it is not ready.
  void StartSim(const std::vector<std::string>& args = {});
  // StartSim, then k450_open into handle_.
  void StartAndOpen(const std::vector<std::string>& args = {});

  std::string LogPath() const { return root_.File("sim.log"); }
  std::vector<std::string> Received() const { return ReceivedLines(LogPath()); }
  // Waits (with a generous bound) until the simulator has logged a received `line`.
  bool AwaitReceived(const std::string& line) const;
  // The same for a received `line` after a received `first`.
  bool AwaitReceivedAfter(const std::string& first, const std::string& line) const;
  // Whether the axis moves, from its status read through the library.
  bool Moving(std::int32_t axis);
  std::int32_t Position(std::int32_t axis);

  std::unique_ptr<test_support::SimProcess> sim_;
  std::int32_t handle_ = 0;
};

}  // namespace k450_test

#endif
