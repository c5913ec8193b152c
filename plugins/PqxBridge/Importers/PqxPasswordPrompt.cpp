/*
 * Turns the password question into a modal dialog, or into a log entry and a refusal when nobody
 * can answer.
 */
#include "PqxPasswordPrompt.h"

#include "LogFile.h"
#include "foundation/Interactivity.h"

#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLineEdit>

namespace kalvex {

bool AskPqxPasswordInDialog(const QString &sTitle, const QString &sLabel, QString &outText)
{
    if (detail::IsNonInteractive())
    {
        utils::LogFile::Log(QStringLiteral("%1: %2 (not asked in a non-interactive run)\n").arg(sTitle, sLabel));
        return false;
    }
    bool bAccepted = false;
    // Cancelling still overwrites outText, with an empty string; only the return value tells a
    // refusal from an empty password.
    outText = QInputDialog::getText(detail::MainWindow(), sTitle, sLabel, QLineEdit::Password, QString(), &bAccepted);
    return bAccepted;
}

} // namespace kalvex
