// The main window against a scripted controller on real sockets: the controller published
// under the test's registry root, the window started against it and shown, the lines the
// controller received since the last look, and the lines of a refresh.
#ifndef TESTS_FORMS_SCRIPTED_WINDOW_RIG_H
#define TESTS_FORMS_SCRIPTED_WINDOW_RIG_H

#include <memory>
#include <string>
#include <vector>

#include "received_lines.h"
#include "scripted_controller.h"
#include "window_rig.h"

namespace forms_test {

// The lines of one refresh of axis `axis` by a controller that reports the axis stopped:
// SB3, SB1 and the position.
std::vector<std::string> RefreshLines(int axis = 1);
// The responders of a controller whose axis `axis` stands still: SB3 allows its selection,
// SB1 reports it stopped, and the position queries get `positions` in turn (the last
// again from then on). A refresh of it sends RefreshLines(axis).
std::vector<test_support::Responder> StoppedAxis(int axis,
                                                 std::vector<test_support::Reply> positions);
// `lines` followed by `more`.
std::vector<std::string> Join(std::vector<std::string> lines, const std::vector<std::string>& more);

class ScriptedWindowRig : public WindowRig {
 public:
  // Publishes a controller that answers as `responders` say and nothing else, for a test
  // that runs the start-up or the driver itself.
  void Publish(std::vector<test_support::Responder> responders);
  // Publishes a controller that answers the identity query of the series and then as
  // `responders` say (tried after it), and starts and shows the window against it. The
  // identity query must be all that the start-up sent; it counts as seen.
  void Start(std::vector<test_support::Responder> responders = {});

  // The lines the controller received since the last call (or since the identity query),
  // in order.
  std::vector<std::string> NewLines() { return received_.Take(*controller_); }

  std::unique_ptr<test_support::ScriptedController> controller_;
  ReceivedLines received_{probe_};
};

}  // namespace forms_test

#endif
