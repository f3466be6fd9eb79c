// K400Control: the window and its controls, and how the controls reach their handlers.
#include "k400control.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <stdexcept>

#include "control_table.h"
#include "drop_down_list.h"
#include "k400control_frame.h"
#include "mouse_hold_watch.h"
#include "number_check.h"

namespace {

using forms::ControlNamed;

QString Member(const char* name, int index) {
  return QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(index);
}

}  // namespace

K400Control::K400Control(QWidget* parent) : QWidget(parent) {
  const QHash<QString, QWidget*> controls = forms::BuildK400ControlFrame(this);
  for (int i = 0; i < 6; ++i)
    optAxis[i] = ControlNamed<QPushButton>(controls, Member("optAxis", i));
  for (int i = 0; i < 2; ++i)
    btnMove[i] = ControlNamed<QPushButton>(controls, Member("btnMove", i));
  for (int i = 0; i < 3; ++i) {
    optMoveStyle[i] = ControlNamed<QRadioButton>(controls, Member("optMoveStyle", i));
  }
  btnClose = ControlNamed<QPushButton>(controls, QStringLiteral("btnClose"));
  btnStop = ControlNamed<QPushButton>(controls, QStringLiteral("btnStop"));
  btnSetPosition = ControlNamed<QPushButton>(controls, QStringLiteral("btnSetPosition"));
  Frame2 = ControlNamed<QGroupBox>(controls, QStringLiteral("Frame2"));
  Frame3 = ControlNamed<QGroupBox>(controls, QStringLiteral("Frame3"));
  Label4 = ControlNamed<QLabel>(controls, QStringLiteral("Label4"));
  Label5 = ControlNamed<QLabel>(controls, QStringLiteral("Label5"));
  Label6 = ControlNamed<QLabel>(controls, QStringLiteral("Label6"));
  Label8 = ControlNamed<QLabel>(controls, QStringLiteral("Label8"));
  Label9 = ControlNamed<QLabel>(controls, QStringLiteral("Label9"));
  Label10 = ControlNamed<QLabel>(controls, QStringLiteral("Label10"));
  Label11 = ControlNamed<QLabel>(controls, QStringLiteral("Label11"));
  Label12 = ControlNamed<QLabel>(controls, QStringLiteral("Label12"));
  txtLSpeed = ControlNamed<QLineEdit>(controls, QStringLiteral("txtLSpeed"));
  txtRate = ControlNamed<QLineEdit>(controls, QStringLiteral("txtRate"));
  txtSpeed = ControlNamed<QLineEdit>(controls, QStringLiteral("txtSpeed"));
  txtStep = ControlNamed<QLineEdit>(controls, QStringLiteral("txtStep"));
  txtPosition = ControlNamed<QLineEdit>(controls, QStringLiteral("txtPosition"));
  txtStatus = ControlNamed<QLineEdit>(controls, QStringLiteral("txtStatus"));
  cmbOrg = ControlNamed<forms::DropDownList>(controls, QStringLiteral("cmbOrg"));
  // Nothing is chosen in the origin list until the start-up chooses the first.

  optAxisGroup = new QButtonGroup(this);
  optAxisGroup->setExclusive(true);
  for (int i = 0; i < 6; ++i) optAxisGroup->addButton(optAxis[i], i);
  optMoveStyleGroup = new QButtonGroup(this);
  optMoveStyleGroup->setExclusive(true);
  for (int i = 0; i < 3; ++i) optMoveStyleGroup->addButton(optMoveStyle[i], i);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  moveHold = new forms::MouseHoldWatch(this);

  ConnectHandlers();

  // The first control in tab order that takes the focus.
  btnMove[1]->setFocus();
}

K400Control::~K400Control() = default;

void K400Control::ConnectHandlers() {
  // Clicks only, so the option buttons selected in the definition raise no handler here.
  connect(optAxisGroup, &QButtonGroup::idClicked, this, [this](int id) { optAxis_Click(id); });
  connect(optMoveStyleGroup, &QButtonGroup::idClicked, this,
          [this](int id) { optMoveStyle_Click(id); });
  // The move buttons act on the mouse alone, any mouse button, and draw their holds
  // themselves; see eventFilter.
  for (QPushButton* button : btnMove) button->installEventFilter(this);
  // The Tab key enters a group of option buttons at its selected member; see eventFilter.
  for (QAbstractButton* option : optAxisGroup->buttons()) option->installEventFilter(this);
  for (QAbstractButton* option : optMoveStyleGroup->buttons()) option->installEventFilter(this);
  connect(btnStop, &QPushButton::clicked, this, [this] { btnStop_Click(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { btnClose_Click(); });
  connect(btnSetPosition, &QPushButton::clicked, this, [this] { btnSetPosition_Click(); });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

bool K400Control::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // A group of option buttons is one tab stop, its selected member, as in the platform's
    // own dialogs; the arrow keys move within the group.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    auto* option = qobject_cast<QAbstractButton*>(watched);
    if (option != nullptr && option->group() != nullptr && !option->isChecked() &&
        (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
      if (QAbstractButton* selected = option->group()->checkedButton()) {
        selected->setFocus(reason);
      }
    }
  }
  for (int index = 0; index < 2; ++index) {
    // A disabled button takes no mouse events, as the platform's own buttons do not: so
    // no second move starts from the buttons that a move has locked.
    if (watched == btnMove[index] && btnMove[index]->isEnabled()) {
      return MoveButtonEvent(index, event);
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool K400Control::NumberCheck(QLineEdit* ctlText, std::int32_t lLow, std::int32_t lHigh) {
  return forms::NumberCheck(ctlText, lLow, lHigh);
}
