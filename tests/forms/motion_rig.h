// The main window against a scripted controller on real FIFOs, for the motion tests: the
// window started and shown, the controls by name, mouse presses and releases that travel
// the platform's way (through the window, so the button that got the press gets the
// release wherever it happens), and the exact lines the controller received.
#ifndef TESTS_FORMS_MOTION_RIG_H
#define TESTS_FORMS_MOTION_RIG_H

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "k400control.h"
#include "k400control_probe.h"
#include "message_box_answerer.h"
#include "received_lines.h"
#include "scripted_controller.h"
#include "scripted_window_rig.h"
#include "sim_process.h"

namespace forms_test {

// The lines of one refresh of axis `axis` by a controller that reports the axis stopped:
// SB3, SB1 and the position.
std::vector<std::string> Refresh(int axis = 1);

class MotionRig : public testing::Test {
 public:
  // The controller answers the identity query, the status queries of axes 1 and 2 with a
  // stopped axis at position 0, and then as `responders` say (tried after those).
  void Start(std::vector<test_support::Responder> responders = {});

  template <typename Widget = QWidget>
  Widget* Find(const char* name) {
    return window_.findChild<Widget*>(QString::fromLatin1(name));
  }
  QPushButton* Move(int index);
  QRadioButton* Style(int index);
  QLineEdit* Box(const char* name) { return Find<QLineEdit>(name); }
  QComboBox* Origins() { return Find<QComboBox>("cmbOrg"); }
  QTimer* Timer() { return Find<QTimer>("Timer1"); }

  // Selects a move style with a click, as the operator does.
  void ChooseStyle(int index);
  // A mouse button goes down on, or comes up at, the centre of `control` (or at `at`,
  // window coordinates), delivered through the window as the platform delivers it.
  void Press(QWidget* control, Qt::MouseButton button = Qt::LeftButton);
  void Release(QWidget* control, Qt::MouseButton button = Qt::LeftButton);
  void ReleaseAt(QPoint at, Qt::MouseButton button = Qt::LeftButton);
  void Click(QWidget* control) {
    Press(control);
    Release(control);
  }

  // Runs `action` once, from the event handling inside the wait for the end of a move,
  // as soon as the controller has received `queries` motion queries.
  void DuringWait(std::size_t queries, std::function<void()> action);
  bool ActionRan() const { return actionRan_; }

  // The lines the controller received since the last call (or since the identity query),
  // in order.
  std::vector<std::string> NewLines() { return received_.Take(*controller_); }
  std::size_t MotionQueries();

  // Whether each of the controls that a move locks is enabled, in the order optMoveStyle
  // 0 to 2, txtStep, btnMove 0 and 1, btnSetPosition.
  std::vector<bool> LockableEnabled();
  // Whether the controls that a move leaves alone are enabled: btnStop, the axis buttons,
  // the three speed fields.
  std::vector<bool> FreeEnabled();

  test_support::PrivateRoot root_;
  MessageBoxAnswerer answerer_;
  std::unique_ptr<test_support::ScriptedController> controller_;
  K400Control window_;
  K400ControlProbe probe_{window_};
  ReceivedLines received_{probe_};

 private:
  QPoint Centre(QWidget* control) const;

  QTimer duringWait_;
  bool actionRan_ = false;
};

}  // namespace forms_test

#endif
