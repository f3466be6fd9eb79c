// dlgSetPosition: the modal dialog in which the operator types a new position count for
// the selected axis. It checks the entry and records whether it was accepted; the main
// window that shows it reads the result and sends the preset.
#ifndef PANEL_FORMS_DLG_SET_POSITION_H
#define PANEL_FORMS_DLG_SET_POSITION_H

#include <QDialog>
#include <QString>
#include <cstdint>

class QKeyEvent;
class QLineEdit;
class QPushButton;

class dlgSetPosition : public QDialog {
 public:
  // The lowest and highest position count the dialog accepts.
  static constexpr std::int32_t kLowestPosition = -99999999;
  static constexpr std::int32_t kHighestPosition = 99999999;

  // Creates and loads the dialog, ownerless: not yet shown.
  dlgSetPosition();
  ~dlgSetPosition() override;

  // True only after OK with an acceptable entry; the dialog is then hidden, not gone.
  bool OK = false;

  // The text of txtNewPosition as the operator left it.
  QString NewPositionText() const;

 protected:
  // Neither button is the default or the cancel button: Enter and Escape press neither
  // and do not close the dialog.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Form_Load();
  void OKButton_Click();
  void CancelButton_Click();

  QLineEdit* txtNewPosition = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;
};

#endif
