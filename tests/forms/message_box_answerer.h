// Answers the real message boxes of the code under test: while it lives, it looks for the
// application's modal message box, records its caption, icon, text and buttons, and
// presses OK (or closes a box that has none).
#ifndef TESTS_FORMS_MESSAGE_BOX_ANSWERER_H
#define TESTS_FORMS_MESSAGE_BOX_ANSWERER_H

#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <ostream>
#include <vector>

namespace forms_test {

struct SeenBox {
  QString title;
  QMessageBox::Icon icon;
  QString text;
  QMessageBox::StandardButtons buttons;

  bool operator==(const SeenBox&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SeenBox& box);

// The boxes of the program: the driver connection's, and the program's own messages.
SeenBox ErrorBox(const char* text);
SeenBox ProgramBox(const char* text);

class MessageBoxAnswerer {
 public:
  // With `echo`, each box is also written to standard error as it is answered (for a
  // program that ends before the test can look at what was recorded).
  explicit MessageBoxAnswerer(bool echo = false);
  MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
  MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

  const std::vector<SeenBox>& Boxes() const { return boxes_; }

 private:
  void Answer();

  const bool echo_;
  QTimer poll_;
  std::vector<SeenBox> boxes_;
};

}  // namespace forms_test

#endif
