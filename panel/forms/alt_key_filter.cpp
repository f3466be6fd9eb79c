/*
 * Swallows key presses at the application object, before the widget they are sent to sees them.
 */
#include "alt_key_filter.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace forms {

// The application object must already exist.
AltKeyFilter::AltKeyFilter() { QCoreApplication::instance()->installEventFilter(this); }

AltKeyFilter::~AltKeyFilter() {
  // The application may be destroyed first; instance() is then null.
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeEventFilter(this);
  }
}

bool AltKeyFilter::HeldBack(const QEvent* event) {
  // The cast below relies on this test.
  if (event->type() != QEvent::KeyPress) return false;
  const Qt::KeyboardModifiers modifiers = static_cast<const QKeyEvent*>(event)->modifiers();
  return modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier);
}

bool AltKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (HeldBack(event)) return true;
  return QObject::eventFilter(watched, event);
}

}  // namespace forms
