// Watches a mouse button that is held down on a widget and tells, once, when the widget
// has lost the mouse before the button came up: its window was deactivated or blocked by
// a modal window, the application is no longer active, the widget was disabled or hidden,
// lost the keyboard focus (a key moved it elsewhere), or the mouse went to another window
// (a popup opened, or mouse events reach a widget outside the held one and its parents).
#ifndef PANEL_FORMS_MOUSE_HOLD_WATCH_H
#define PANEL_FORMS_MOUSE_HOLD_WATCH_H

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QEvent;

namespace forms {

class MouseHoldWatch : public QObject {
 public:
  explicit MouseHoldWatch(QObject* parent = nullptr);
  ~MouseHoldWatch() override;

  // Watches `held` from now on (a watch already running ends first, without `lost`).
  // `lost` runs at most once, synchronously, from the event that shows the loss; the
  // watch has ended by then.
  void Watch(QWidget* held, std::function<void()> lost);
  // Ends the watch without calling `lost`: the button came up, or the hold no longer
  // matters.
  void End();
  bool Watching() const { return !held_.isNull(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Loses(QObject* watched, QEvent* event) const;
  void Lose();

  QPointer<QWidget> held_;
  std::function<void()> lost_;
  QMetaObject::Connection applicationState_;
};

}  // namespace forms

#endif
