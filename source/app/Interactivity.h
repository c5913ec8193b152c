#pragma once
// Whether the program may block on dialogs, and the main window that parents them.
// Tests, the -test and benchmark modes and runs without a QApplication are non-interactive:
// every message box then becomes a log line, so nothing ever waits for a user.

#include <QtCore/QString>

class QWidget;

namespace kalvex::detail {

enum class MessageBoxType
{
    Information = 0,
    Warning = 1,
    Critical = 3
};

/// True when the switch is set or no QApplication exists.
bool IsNonInteractive();
void SetNonInteractive(bool bOn);

/// The recorded main window, null before it exists and after it is gone.
QWidget *MainWindow();
void SetMainWindow(QWidget *pWindow);

/// A modal box with a single Ok button, parented to the main window; in non-interactive
/// runs the title and text are logged instead and 0 is returned.
int ShowMessageBox(MessageBoxType eType, const QString &sTitle, const QString &sText);
/// The same with Qt's standard buttons and default button (0 gives a single Ok); in
/// non-interactive runs the default button is returned.
int ShowMessageBox(MessageBoxType eType, const QString &sTitle, const QString &sText, int iButtons, int iDefaultButton);

} // namespace kalvex::detail
