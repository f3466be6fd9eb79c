#include "motion_rig.h"

#include <algorithm>
#include <utility>

namespace forms_test {

using test_support::ForLine;
using test_support::ReplyLine;

std::vector<std::string> Refresh(int axis) {
  const std::string address = "Axis" + std::to_string(axis);
  return {address + ":SB3?", address + ":SB1?", address + ":Position?"};
}

void MotionRig::Start(std::vector<test_support::Responder> responders) {
  std::vector<test_support::Responder> table{
      ForLine("*IDN?", {ReplyLine("VELTRA,K450,SCRIPTED")}),
  };
  for (int axis = 1; axis <= 2; ++axis) {
    const std::string address = "Axis" + std::to_string(axis);
    table.push_back(ForLine(address + ":SB3?", {ReplyLine("1")}));
    table.push_back(ForLine(address + ":SB1?", {ReplyLine("0")}));
    table.push_back(ForLine(address + ":Position?", {ReplyLine("0")}));
  }
  for (auto& responder : responders) table.push_back(std::move(responder));
  controller_ = std::make_unique<test_support::ScriptedController>(std::move(table));
  ASSERT_TRUE(window_.Startup());
  window_.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  ASSERT_EQ(controller_->Lines(), std::vector<std::string>{"*IDN?"});
  received_.Skip(1);

  duringWait_.setInterval(0);  // at every pass of the event handling
}

QPushButton* MotionRig::Move(int index) {
  return window_.findChild<QPushButton*>(QStringLiteral("btnMove(%1)").arg(index));
}

QRadioButton* MotionRig::Style(int index) {
  return window_.findChild<QRadioButton*>(QStringLiteral("optMoveStyle(%1)").arg(index));
}

void MotionRig::ChooseStyle(int index) {
  Click(Style(index));
  ASSERT_TRUE(Style(index)->isChecked());
}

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

void MotionRig::DuringWait(std::size_t queries, std::function<void()> action) {
  actionRan_ = false;
  duringWait_.disconnect();
  QObject::connect(&duringWait_, &QTimer::timeout, [this, queries, action = std::move(action)] {
    if (MotionQueries() < queries) return;
    duringWait_.stop();
    actionRan_ = true;
    action();
  });
  duringWait_.start();
}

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

std::vector<bool> MotionRig::FreeEnabled() {
  std::vector<bool> enabled{Find("btnStop")->isEnabled()};
  for (int i = 0; i < 6; ++i) {
    enabled.push_back(
        Find(QStringLiteral("optAxis(%1)").arg(i).toLatin1().constData())->isEnabled());
  }
  for (const char* name : {"txtLSpeed", "txtRate", "txtSpeed"}) {
    enabled.push_back(Box(name)->isEnabled());
  }
  return enabled;
}

}  // namespace forms_test
