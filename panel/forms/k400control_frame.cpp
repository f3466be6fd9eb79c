#include "k400control_frame.h"

#include <QComboBox>

#include "control_table.h"
#include "dialog_font.h"
#include "k400control_layout.h"
#include "twips.h"
#include "window_owner.h"

namespace forms {
namespace {

constexpr int kOriginMethods = 12;

}  // namespace

QHash<QString, QWidget*> BuildK400ControlFrame(QWidget* window) {
  // A fixed dialog frame with only the close box; owned, so it has no task-bar entry.
  SetOwnedDialogFrame(window);
  window->setWindowTitle(QString::fromLatin1(kK400ControlCaption));
  // The captions are sized for the dialog font.
  SetDialogFont(window);
  window->setFixedSize(TwipsToPixels(kK400ControlWidthTwips),
                       TwipsToPixels(kK400ControlHeightTwips));
  const QHash<QString, QWidget*> controls = BuildControls(window, K400ControlLayout());
  auto* origins = ControlNamed<QComboBox>(controls, QStringLiteral("cmbOrg"));
  for (int k = 1; k <= kOriginMethods; ++k) origins->addItem(QStringLiteral("ORG %1").arg(k), k);
  origins->setCurrentIndex(-1);
  return controls;
}

}  // namespace forms
