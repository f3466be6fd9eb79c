#include "window_owner.h"

#include <QEvent>
#include <QWidget>

namespace forms {
namespace {

QWindow* current = nullptr;

// As the window is shown, its platform window (made then, or made anew after a close) gets
// the owner that lives then before it first appears.
class OwnedShow : public QObject {
 public:
  explicit OwnedShow(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show && current != nullptr &&
        window_->windowHandle() != nullptr) {
      window_->windowHandle()->setTransientParent(current);
    }
    return false;
  }

 private:
  QWidget* window_;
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
  new OwnedShow(window);
}

}  // namespace forms
