// The baseline of the panel's start-up under Wine: an empty Qt window of the panel's client
// size and frame, built with the same Qt kit, shown at once and ended by its close box.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  window.setWindowTitle("plain Qt window");
  window.setFixedSize(450, 256);
  window.show();
  return QApplication::exec();
}
