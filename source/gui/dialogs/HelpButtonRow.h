#pragma once
// The last row of the small dialogs: a help button and the dialog's buttons.

#include <QtWidgets/QDialogButtonBox>

class QHBoxLayout;
class QWidget;

namespace GUI {

/// A horizontal row of a help button for the topic (80 wide, taking the row's stretch) and a
/// horizontal box of the buttons, both children of the dialog; the box is returned through
/// outButtons for its connections.
QHBoxLayout *NewHelpButtonRow(QWidget *pDialog, const QString &sHelpTopic, const QString &sHelpText,
                              QDialogButtonBox::StandardButtons eButtons, QDialogButtonBox *&outButtons);

} // namespace GUI
