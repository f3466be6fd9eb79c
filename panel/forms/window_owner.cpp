#include "window_owner.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace forms {
namespace {

QWindow* current = nullptr;

// As the window is shown: its platform window (made then, or made anew after a close) gets
// the owner before it first appears, and the window asks to be the active one. Where the
// platform activates a window as it shows it, that is done already; where nothing does (an
// X display without a window manager), the window takes the keyboard all the same.
class OwnedShow : public QObject {
 public:
  OwnedShow(QWidget* window, QWindow* owner) : QObject(window), window_(window), owner_(owner) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_ || event->type() != QEvent::Show) return false;
    if (!owner_.isNull() && window_->windowHandle() != nullptr) {
      window_->windowHandle()->setTransientParent(owner_.data());
    }
    // Once shown: the show event comes before the platform shows the window.
    QMetaObject::invokeMethod(
        window_, [window = window_] { window->activateWindow(); }, Qt::QueuedConnection);
    return false;
  }

 private:
  QWidget* window_;
  QPointer<QWindow> owner_;
};

}  // namespace

WindowOwner::WindowOwner() {
  // A title of its own: an untitled window takes the program's name, which its message
  // boxes have for their title.
  window_.setTitle(QStringLiteral("STGPANEL window owner"));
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
  new OwnedShow(window, WindowOwner::Current());
}

}  // namespace forms
