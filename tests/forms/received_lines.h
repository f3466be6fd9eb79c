// The lines a scripted controller received from the window, a batch at a time. After the
// lines of a batch a marker line goes out through the window's SendCommand: once the
// controller has the marker, it has them all. The markers are left out of every batch.
#ifndef TESTS_FORMS_RECEIVED_LINES_H
#define TESTS_FORMS_RECEIVED_LINES_H

#include <cstddef>
#include <string>
#include <vector>

#include "k400control_probe.h"
#include "scripted_controller.h"

namespace forms_test {

class ReceivedLines {
 public:
  explicit ReceivedLines(K400ControlProbe& probe) : probe_(probe) {}

  // The lines `controller` received since the last call (or since Skip), in order. When
  // the marker cannot be sent the device must have gone, and what it received before is
  // all there will be.
  std::vector<std::string> Take(test_support::ScriptedController& controller);

  // Counts the first `count` lines the controller received as taken already.
  void Skip(std::size_t count) { seen_ = count; }

 private:
  K400ControlProbe& probe_;
  std::size_t seen_ = 0;
  int markers_ = 0;
};

}  // namespace forms_test

#endif
