#include "window_owner.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace forms {
namespace {

QWindow* current = nullptr;

// Sets the owner on the window's platform window as it is shown: the platform window is
// made then (or made anew after a close), and it takes the owner as it first appears.
class OwnerOnShow : public QObject {
 public:
  OwnerOnShow(QWidget* window, QWindow* owner) : QObject(window), window_(window), owner_(owner) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show && !owner_.isNull() &&
        window_->windowHandle() != nullptr) {
      window_->windowHandle()->setTransientParent(owner_.data());
    }
    return false;
  }

 private:
  QWidget* window_;
  QPointer<QWindow> owner_;
};

}  // namespace

WindowOwner::WindowOwner() {
  window_.create();  // a window of the platform, which others can be owned by
  current = &window_;
}

WindowOwner::~WindowOwner() {
  if (current == &window_) current = nullptr;
}

QWindow* WindowOwner::Current() { return current; }

void SetOwnedDialogFrame(QWidget* window) {
  window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  if (QWindow* owner = WindowOwner::Current()) new OwnerOnShow(window, owner);
}

}  // namespace forms
