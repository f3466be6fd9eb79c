#include "mouse_hold_watch.h"

#include <QApplication>
#include <QEvent>
#include <utility>

namespace forms {

MouseHoldWatch::MouseHoldWatch(QObject* parent) : QObject(parent) {}

MouseHoldWatch::~MouseHoldWatch() { End(); }

void MouseHoldWatch::Watch(QWidget* held, std::function<void()> lost) {
  End();
  held_ = held;
  lost_ = std::move(lost);
  // Every event of the application passes here while the button is held, so that a
  // mouse event that goes elsewhere, or a popup that opens anywhere, is seen.
  qApp->installEventFilter(this);
  applicationState_ = connect(qApp, &QGuiApplication::applicationStateChanged, this,
                              [this](Qt::ApplicationState state) {
                                if (state != Qt::ApplicationActive && Watching()) Lose();
                              });
}

void MouseHoldWatch::End() {
  if (held_.isNull() && !lost_) return;
  held_.clear();
  lost_ = nullptr;
  if (QCoreApplication::instance() != nullptr) qApp->removeEventFilter(this);
  disconnect(applicationState_);
}

bool MouseHoldWatch::eventFilter(QObject* watched, QEvent* event) {
  if (Watching() && Loses(watched, event)) Lose();
  return false;
}

bool MouseHoldWatch::Loses(QObject* watched, QEvent* event) const {
  QWidget* held = held_.data();
  QWidget* window = held->window();
  switch (event->type()) {
    case QEvent::WindowDeactivate:  // another window became the active one
    case QEvent::WindowBlocked:     // a modal window opened over this one
    case QEvent::Close:             // the window is about to go
      return watched == window;
    case QEvent::Hide:
      return watched == held || watched == window;
    case QEvent::FocusOut:  // a key, or anything else, took the keyboard focus elsewhere
      return watched == held;
    case QEvent::EnabledChange:  // also when a parent is disabled
      return watched == held && !held->isEnabled();
    case QEvent::Show:  // a popup takes the mouse and the keyboard while it is open
      return watched->isWidgetType() && static_cast<QWidget*>(watched)->windowType() == Qt::Popup;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
      // While the button is held its mouse events go to it, and to its parents when it
      // leaves them unhandled; one for any other widget means that something else has
      // taken the mouse.
      if (!watched->isWidgetType()) return false;
      auto* target = static_cast<QWidget*>(watched);
      return target != held && !target->isAncestorOf(held);
    }
    default:
      return false;
  }
}

void MouseHoldWatch::Lose() {
  std::function<void()> lost = std::move(lost_);
  End();
  if (lost) lost();
}

}  // namespace forms
