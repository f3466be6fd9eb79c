// Works the position-setting dialog while it is shown modally by the code under test:
// each time a new dialog becomes the application's active modal window, the driver runs
// the next step queued for it. A dialog that a step leaves open is closed after a
// generous bound and counted, so a test that forgets to finish it fails instead of
// hanging.
#ifndef TESTS_FORMS_MODAL_DIALOG_DRIVER_H
#define TESTS_FORMS_MODAL_DIALOG_DRIVER_H

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>

#include "dlg_set_position.h"

class QLineEdit;
class QPushButton;

namespace forms_test {

class ModalDialogDriver {
 public:
  using Step = std::function<void(dlgSetPosition& dialog)>;

  ModalDialogDriver();
  ModalDialogDriver(const ModalDialogDriver&) = delete;
  ModalDialogDriver& operator=(const ModalDialogDriver&) = delete;

  // Queues a step for the next dialog that opens.
  void Then(Step step) { steps_.push_back(std::move(step)); }

  // How many dialogs have opened; how many a step had to be closed by the bound.
  int Opened() const { return opened_; }
  int LeftOpen() const { return leftOpen_; }
  // Steps still queued for dialogs that never opened.
  std::size_t Pending() const { return steps_.size(); }

 private:
  void Poll();

  QTimer poll_;
  std::deque<Step> steps_;
  QPointer<dlgSetPosition> current_;
  QElapsedTimer currentSince_;
  bool running_ = false;
  int opened_ = 0;
  int leftOpen_ = 0;
};

// The dialog's controls, by name.
QLineEdit* NewPositionBox(dlgSetPosition& dialog);
QPushButton* OKButtonOf(dlgSetPosition& dialog);
QPushButton* CancelButtonOf(dlgSetPosition& dialog);

// Replaces the text of the box as an operator does: clicks into it, selects all, deletes
// it and types the new text.
void TypeInto(QLineEdit* box, const QString& text);

}  // namespace forms_test

#endif
