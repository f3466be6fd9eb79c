// The tests' view of the main window's private parts.
#ifndef TESTS_FORMS_K400CONTROL_PROBE_H
#define TESTS_FORMS_K400CONTROL_PROBE_H

#include <QString>
#include <cstdint>

#include "k400control.h"

// Reaching private members requires K400Control to declare this class a friend. The flags and the
// axis are returned by reference, so a test can set them as well as read them, as in bBusy() =
// true.
class K400ControlProbe {
 public:
  explicit K400ControlProbe(K400Control& window) : window_(window) {}

  std::int16_t SendCommand(const QString& sCommand) { return window_.SendCommand(sCommand); }
  bool ReceiveReply(QString& sReply) { return window_.ReceiveReply(sReply); }
  void optMoveStyle_Click(int index) { window_.optMoveStyle_Click(index); }
  void RefreshDisplay() { window_.RefreshDisplay(); }
  std::int32_t GetPosition() { return window_.GetPosition(); }

  bool& bBusy() { return window_.bBusy; }
  bool& bStopRequest() { return window_.bStopRequest; }
  std::int16_t& iAxis() { return window_.iAxis; }

 private:
  // Not owned: the window must outlive the probe.
  K400Control& window_;
};

#endif
