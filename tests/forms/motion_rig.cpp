/*
 * Start builds the controller's reply table, the input helpers turn a control into a point in the
 * window, and DuringWait hooks an action into the window's own event handling. The hook reads its
 * progress from the lines the controller has received, so a test acts at a known exchange rather
 * than after a delay.
 */
#include "motion_rig.h"

#include <algorithm>
#include <utility>

namespace forms_test {

using test_support::ReplyLine;

void MotionRig::Start(std::vector<test_support::Responder> responders) {
  std::vector<test_support::Responder> table = StoppedAxis(1, {ReplyLine("0")});
  for (auto& responder : StoppedAxis(2, {ReplyLine("0")})) table.push_back(std::move(responder));
  for (auto& responder : responders) table.push_back(std::move(responder));
  ScriptedWindowRig::Start(std::move(table));
}

QPushButton* MotionRig::Move(int index) {
  return Find<QPushButton>(QStringLiteral("btnMove(%1)").arg(index));
}

QRadioButton* MotionRig::Style(int index) {
  return Find<QRadioButton>(QStringLiteral("optMoveStyle(%1)").arg(index));
}

void MotionRig::ChooseStyle(int index) {
  Click(Style(index));
  ASSERT_TRUE(Style(index)->isChecked());
}

// Window coordinates, since the events go to the window's handle and not to the control.
QPoint MotionRig::Centre(QWidget* control) const {
  return control->mapTo(&window_, control->rect().center());
}

void MotionRig::Press(QWidget* control, Qt::MouseButton button) {
  QTest::mousePress(window_.windowHandle(), button, {}, Centre(control));
}

void MotionRig::Release(QWidget* control, Qt::MouseButton button) {
  ReleaseAt(Centre(control), button);
}

void MotionRig::ReleaseAt(QPoint at, Qt::MouseButton button) {
  QTest::mouseRelease(window_.windowHandle(), button, {}, at);
}

// With queries = 2, a pass that counts one query returns and the timer fires again; the pass that
// counts two runs the action.
void MotionRig::DuringWait(std::size_t queries, std::function<void()> action) {
  actionRan_ = false;
  // Without this, the action of an earlier call would run as well.
  duringWait_.disconnect();
  QObject::connect(&duringWait_, &QTimer::timeout, [this, queries, action = std::move(action)] {
    if (MotionQueries() < queries) return;
    // Stopped before the action, which may itself handle events and would otherwise be started
    // again from within.
    duringWait_.stop();
    actionRan_ = true;
    action();
  });
  duringWait_.start();
}

// Counted afresh from the controller's list; DuringWait does not reset it.
std::size_t MotionRig::MotionQueries() {
  const std::vector<std::string> lines = controller_->Lines();
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), "MotionAll?"));
}

std::vector<bool> MotionRig::LockableEnabled() {
  return {Style(0)->isEnabled(),
          Style(1)->isEnabled(),
          Style(2)->isEnabled(),
          Box("txtStep")->isEnabled(),
          Move(0)->isEnabled(),
          Move(1)->isEnabled(),
          Find("btnSetPosition")->isEnabled()};
}

// Ten entries: STOP, six axis buttons and three speed fields.
std::vector<bool> MotionRig::FreeEnabled() {
  std::vector<bool> enabled{Find("btnStop")->isEnabled()};
  for (int i = 0; i < 6; ++i) enabled.push_back(AxisButton(i)->isEnabled());
  for (const char* name : {"txtLSpeed", "txtRate", "txtSpeed"}) {
    enabled.push_back(Box(name)->isEnabled());
  }
  return enabled;
}

}  // namespace forms_test
