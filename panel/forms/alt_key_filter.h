// Keys pressed with Alt (and without Ctrl) reach no control of the program: on Windows they
// are the system's keys (the window menu, access keys), and the windows have no access keys,
// so Alt with a digit or a letter must not type into a field, nor Alt with another key edit
// one. Alt with Ctrl is AltGr on some keyboards, which types characters, and passes.
#ifndef PANEL_FORMS_ALT_KEY_FILTER_H
#define PANEL_FORMS_ALT_KEY_FILTER_H

#include <QObject>

class QEvent;

namespace forms {

class AltKeyFilter : public QObject {
 public:
  // Filters the keys of every window of the application from now until it is destroyed.
  AltKeyFilter();
  ~AltKeyFilter() override;
  AltKeyFilter(const AltKeyFilter&) = delete;
  AltKeyFilter& operator=(const AltKeyFilter&) = delete;

  // Whether the key event `event` is one held back.
  static bool HeldBack(const QEvent* event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace forms

#endif
