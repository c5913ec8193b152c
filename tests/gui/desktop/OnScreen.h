#pragma once
// Windows on the X server driven with real pointer and key events, through xdotool.

#include "gui/dialogs/PropertiesDialog.h"

#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtTest/QTest>

namespace kalvex::test {

/// Runs xdotool with the arguments; true when it succeeded.
inline bool RunXdotool(const QStringList &aArguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), aArguments) == 0;
}

/// A properties window of the node at (60, 60), shown, active and exposed (null when it did
/// not appear); it deletes itself when closed.
inline QPointer<GUI::PropertiesDialog> ShowPropertiesOnScreen(Node &cNode)
{
    QPointer<GUI::PropertiesDialog> pDialog = new GUI::PropertiesDialog();
    pDialog->setAttribute(Qt::WA_DeleteOnClose);
    pDialog->SetTarget(&cNode);
    pDialog->move(60, 60);
    pDialog->show();
    pDialog->activateWindow();
    if (!QTest::qWaitForWindowExposed(pDialog))
    {
        delete pDialog;
        return nullptr;
    }
    QTest::qWait(200);
    return pDialog;
}

} // namespace kalvex::test
