#include "dlg_set_position.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "control_table.h"
#include "dialog_font.h"
#include "dlg_set_position_layout.h"
#include "message_boxes.h"
#include "number_check.h"
#include "twips.h"
#include "window_owner.h"

dlgSetPosition::dlgSetPosition() {
  // A fixed dialog frame with only the close box; owned, so it has no entry in the task bar.
  forms::SetOwnedDialogFrame(this);
  // Closing it never ends the program; the main window does that.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(QString::fromLatin1(forms::kDlgSetPositionCaption));
  forms::SetDialogFont(this);
  setFixedSize(forms::TwipsToPixels(forms::kDlgSetPositionWidthTwips),
               forms::TwipsToPixels(forms::kDlgSetPositionHeightTwips));

  const QHash<QString, QWidget*> controls = BuildControls(this, forms::DlgSetPositionLayout());
  txtNewPosition = forms::ControlNamed<QLineEdit>(controls, QStringLiteral("txtNewPosition"));
  OKButton = forms::ControlNamed<QPushButton>(controls, QStringLiteral("OKButton"));
  CancelButton = forms::ControlNamed<QPushButton>(controls, QStringLiteral("CancelButton"));
  // A dialog's push buttons would otherwise press on Enter while they have the focus,
  // and the first of them would become the default button when the dialog is shown.
  for (QPushButton* button : {OKButton, CancelButton}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }

  connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });

  // The first control in tab order.
  OKButton->setFocus();
  Form_Load();
}

dlgSetPosition::~dlgSetPosition() = default;

QString dlgSetPosition::NewPositionText() const { return txtNewPosition->text(); }

void dlgSetPosition::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Escape:
      event->accept();  // taken here, so that no default or cancel handling sees it
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void dlgSetPosition::Form_Load() { OK = false; }

void dlgSetPosition::OKButton_Click() {
  if (forms::NumberCheck(txtNewPosition, kLowestPosition, kHighestPosition)) {
    OK = true;
    hide();  // ends the modal wait; the text can still be read
    return;
  }
  forms::ShowMessage(QStringLiteral("Input of the value is inproper."), this);
  // The check has left this dialog's focus in the box, its text selected; the dialog takes
  // the keyboard again, whether or not the platform gives it back when the box closes.
  activateWindow();
}

void dlgSetPosition::CancelButton_Click() { hide(); }
