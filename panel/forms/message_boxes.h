// The program's message boxes. Each is modal and returns when the operator has closed it.
#ifndef PANEL_FORMS_MESSAGE_BOXES_H
#define PANEL_FORMS_MESSAGE_BOXES_H

#include <string>

class QString;
class QWidget;

namespace forms {

// A message of the program: no icon, only OK, the program's title as caption.
void ShowMessage(const QString& text, QWidget* parent = nullptr);

// A failure of the driver connection: caption "Error", the error icon, only OK.
void ShowErrorBox(const std::string& text);

// The transport library or one of its functions could not be bound: the program's title
// as caption, the error icon, only OK. The text names the library and the reason.
void ShowBindFailure(const std::string& text);

// Hands the two boxes above to the link, which shows them when the driver connection
// fails or the library cannot be bound.
void InstallLinkReports();

}  // namespace forms

#endif
