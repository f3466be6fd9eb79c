// The main window against a scripted controller on real sockets, for the motion tests: the
// window started on a controller whose first two axes stand still at 0, the move buttons
// and styles by index, mouse presses and releases that travel the platform's way (through
// the window, so the button that got the press gets the release wherever it happens),
// and an action run inside the wait for the end of a move.
#ifndef TESTS_FORMS_MOTION_RIG_H
#define TESTS_FORMS_MOTION_RIG_H

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <vector>

#include "scripted_window_rig.h"

namespace forms_test {

class MotionRig : public ScriptedWindowRig {
 public:
  MotionRig() { duringWait_.setInterval(0); }  // at every pass of the event handling

  // The controller answers the identity query, the status queries of axes 1 and 2 with a
  // stopped axis at position 0, and then as `responders` say (tried after those).
  void Start(std::vector<test_support::Responder> responders = {});

  QPushButton* Move(int index);
  QRadioButton* Style(int index);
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

  std::size_t MotionQueries();

  // Whether each of the controls that a move locks is enabled, in the order optMoveStyle
  // 0 to 2, txtStep, btnMove 0 and 1, btnSetPosition.
  std::vector<bool> LockableEnabled();
  // Whether the controls that a move leaves alone are enabled: btnStop, the axis buttons,
  // the three speed fields.
  std::vector<bool> FreeEnabled();

 private:
  QPoint Centre(QWidget* control) const;

  QTimer duringWait_;
  bool actionRan_ = false;
};

}  // namespace forms_test

#endif
