/*
 * A 10 ms timer looks for the active modal dialog, which works because a modal dialog's own event
 * loop still delivers timer events. Poll counts each new dialog and hands it one queued step;
 * later polls only watch its age until it is hidden. The helpers at the end give steps the
 * controls and simulated input.
 */
#include "modal_dialog_driver.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

namespace forms_test {

namespace {

constexpr int kLeftOpenBoundMs = 30000;

template <typename Widget>
Widget* Child(dlgSetPosition& dialog, const char* name) {
  auto* child = dialog.findChild<Widget*>(QString::fromLatin1(name));
  if (child == nullptr) throw std::logic_error(std::string("the dialog has no ") + name);
  return child;
}

}  // namespace

ModalDialogDriver::ModalDialogDriver() {
  poll_.setInterval(10);
  QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
  poll_.start();
}

void ModalDialogDriver::Poll() {
  if (running_) return;  // a step waits inside the event loop
  // The QPointer turns null when the dialog is destroyed, so a later dialog at the same address
  // still counts as new.
  if (dlgSetPosition* open = current_.data(); open != nullptr && open->isVisible()) {
    if (currentSince_.elapsed() > kLeftOpenBoundMs) {
      ++leftOpen_;
      open->close();
    }
    return;
  }
  auto* dialog = dynamic_cast<dlgSetPosition*>(QApplication::activeModalWidget());
  if (dialog == nullptr || !dialog->isVisible() || dialog == current_) return;
  current_ = dialog;
  currentSince_.start();
  ++opened_;
  if (steps_.empty()) return;  // left open: closed by the bound
  Step step = std::move(steps_.front());
  steps_.pop_front();
  // Set before the wait, because that already runs the event loop and the timer would call Poll
  // again.
  running_ = true;
  if (QTest::qWaitForWindowActive(dialog)) step(*dialog);
  running_ = false;
}

QLineEdit* NewPositionBox(dlgSetPosition& dialog) {
  return Child<QLineEdit>(dialog, "txtNewPosition");
}

QPushButton* OKButtonOf(dlgSetPosition& dialog) { return Child<QPushButton>(dialog, "OKButton"); }

QPushButton* CancelButtonOf(dlgSetPosition& dialog) {
  return Child<QPushButton>(dialog, "CancelButton");
}

void TypeInto(QLineEdit* box, const QString& text) {
  QTest::mouseClick(box, Qt::LeftButton);
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClicks(box, text);
}

}  // namespace forms_test
