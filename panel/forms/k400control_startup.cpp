// K400Control: the start-up in the load event, and the unload.
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLatin1String>
#include <QString>
#include <cstdlib>
#include <string>

#include "controller_claim.h"
#include "drop_down_list.h"
#include "grb_usb.h"
#include "identity_check.h"
#include "k400control.h"
#include "message_boxes.h"

bool K400Control::Startup() {
  bStopRequest = false;
  bBusy = false;
  iAxis = 1;
  cmbOrg->setCurrentIndex(0);

  // Each reports its own failure; what fails here shows in the identity exchange. Another
  // program that talks to the controller would read this one's replies, and this one its
  // replies: the controller is claimed before the driver connection is opened.
  grb_usb::CloseDriver();
  grb_usb::InitDriver();
  if (!ClaimController()) return false;
  grb_usb::OpenDriver();

  if (SendCommand(QLatin1String(identity_check::kIdentityQuery)) == 0) {
    forms::ShowMessage(QStringLiteral("Transmittion failed."));
    return false;
  }
  QString sReply;
  if (!ReceiveReply(sReply)) {
    forms::ShowMessage(QStringLiteral("Please, connect the K450 controller"));
    return false;
  }
  if (!sReply.startsWith(QLatin1String(identity_check::kSeriesPrefix))) {
    forms::ShowMessage(QStringLiteral("Please, connect the K450 series controllers to USB port1"));
    return false;
  }
  return true;
}

bool K400Control::ClaimController() {
  std::string detail;
  switch (controller_claim::Take(claim_, detail)) {
    case controller_claim::Outcome::kClaimed:
      return true;
    case controller_claim::Outcome::kInUse:
      forms::ShowMessage(QStringLiteral("The K450 controller is in use by another program."));
      return false;
    case controller_claim::Outcome::kFailed:
      break;
  }
  forms::ShowMessage(QStringLiteral("The K450 controller could not be claimed: %1.")
                         .arg(QString::fromLocal8Bit(detail)));
  return false;
}

void K400Control::closeEvent(QCloseEvent* event) {
  if (bBusy) {
    event->ignore();
    return;
  }
  grb_usb::CloseDriver();
  claim_.reset();
  event->accept();
#ifdef _WIN32
  // The session ends: once the program has answered that to each of its windows, the
  // system ends the process wherever it is. With the axes stopped and the connection
  // closed, it ends here and now, with its own status, before it answers the rest.
  if (bEnding) std::_Exit(EXIT_SUCCESS);
#endif
  // The program ends with its main window. An owned window is not one that the toolkit
  // ends the program with by itself.
  QCoreApplication::quit();
}
