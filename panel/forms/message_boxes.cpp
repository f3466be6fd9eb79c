/*
 * Builds every box through one helper and gives the link two of them as plain callbacks, so its
 * failures reach the operator through the same code.
 */
#include "message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <iostream>

#include "def_usb.h"
#include "grb_usb.h"
#include "program.h"

namespace forms {

namespace {

void ShowBox(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent) {
  // exec() runs its own event loop, so timers and other queued events are still handled while the
  // caller waits here.
  QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace

void ShowMessage(const QString& text, QWidget* parent) {
  ShowBox(QMessageBox::NoIcon, QString::fromLatin1(kProgramTitle), text, parent);
}

void ShowErrorBox(const std::string& text) {
  ShowBox(QMessageBox::Critical, QStringLiteral("Error"), QString::fromLocal8Bit(text), nullptr);
}

void ShowBindFailure(const std::string& text) {
  // Without a running application there is nothing to show a box on.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    // Reached also with a QCoreApplication that is not a QApplication, since the cast then gives
    // null; the bytes go out undecoded.
    std::cerr << kProgramTitle << ": " << text << '\n';
    return;
  }
  ShowBox(QMessageBox::Critical, QString::fromLatin1(kProgramTitle), QString::fromLocal8Bit(text),
          nullptr);
}

void InstallLinkReports() {
  grb_usb::SetErrorBox(ShowErrorBox);
  def_usb::SetBindFailureReport(ShowBindFailure);
}

}  // namespace forms
