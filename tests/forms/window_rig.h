// The main window for a test, against whatever transport library the suite loads: a
// private registry root, the program's message boxes answered, the window started, shown
// and made active, its controls by name and the texts of its boxes; the driver connection
// closed at the end.
#ifndef TESTS_FORMS_WINDOW_RIG_H
#define TESTS_FORMS_WINDOW_RIG_H

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "k400control.h"
#include "k400control_probe.h"
#include "message_box_answerer.h"
#include "sim_process.h"

namespace forms_test {

class WindowRig : public testing::Test {
 public:
  // Closes the driver connection that the test opened, so that the next test in the same
  // process starts with none, as the program does.
  ~WindowRig() override;

  // Runs the start-up, which must open the window, and shows it.
  void StartAndShow();
  // Shows the window and waits until it is the active one.
  void Show();
  // Opens the driver's pipes without a start-up, for a test that runs the line procedures
  // itself.
  void OpenDriver();

  // The control `name` of the window; a missing one fails the test.
  template <typename Widget = QWidget>
  Widget* Find(const QString& name) {
    auto* control = window_.findChild<Widget*>(name);
    EXPECT_NE(control, nullptr) << "the window has no " << name.toStdString();
    return control;
  }
  template <typename Widget = QWidget>
  Widget* Find(const char* name) {
    return Find<Widget>(QString::fromLatin1(name));
  }
  QLineEdit* Box(const char* name) { return Find<QLineEdit>(name); }
  // The axis button `index` (0 to 5, X to W).
  QPushButton* AxisButton(int index) {
    return Find<QPushButton>(QStringLiteral("optAxis(%1)").arg(index));
  }
  QString Status() { return Box("txtStatus")->text(); }
  QString Position() { return Box("txtPosition")->text(); }

  test_support::PrivateRoot root_;
  MessageBoxAnswerer answerer_;
  K400Control window_;
  K400ControlProbe probe_{window_};
};

}  // namespace forms_test

#endif
