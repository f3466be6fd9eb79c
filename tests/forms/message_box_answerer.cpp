/*
 * Message boxes are answered by a repeating timer that the constructor starts. On each tick
 * Answer() looks at the active modal widget and, if it is a visible message box, records it and
 * dismisses it. This works while the code under test is blocked, because a modal box runs an event
 * loop that still delivers timer events. Tests compare the record with boxes built by ErrorBox and
 * ProgramBox.
 */
#include "message_box_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <iostream>

#include "program.h"

namespace forms_test {

std::ostream& operator<<(std::ostream& out, const SeenBox& box) {
  return out << "{title \"" << box.title.toStdString() << "\", icon " << box.icon << ", text \""
             << box.text.toStdString() << "\", buttons 0x" << std::hex << box.buttons.toInt()
             << std::dec << "}";
}

SeenBox ErrorBox(const char* text) {
  return {QStringLiteral("Error"), QMessageBox::Critical, QString::fromLatin1(text),
          QMessageBox::Ok};
}

SeenBox ProgramBox(const char* text) {
  return {QString::fromLatin1(forms::kProgramTitle), QMessageBox::NoIcon, QString::fromLatin1(text),
          QMessageBox::Ok};
}

MessageBoxAnswerer::MessageBoxAnswerer(bool echo) : echo_(echo) {
  poll_.setInterval(10);
  QObject::connect(&poll_, &QTimer::timeout, [this] { Answer(); });
  poll_.start();
}

void MessageBoxAnswerer::Answer() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr || !box->isVisible()) return;
  // Recorded before the click, which ends the box's loop and may let its owner destroy it.
  boxes_.push_back({box->windowTitle(), box->icon(), box->text(), box->standardButtons()});
  if (echo_) std::cerr << "box " << boxes_.back() << std::endl;
  if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
    ok->click();
  } else {
    box->close();
  }
}

}  // namespace forms_test
