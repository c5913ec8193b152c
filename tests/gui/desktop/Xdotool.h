#pragma once
// Real pointer and key events on the X server, through xdotool.

#include <QtCore/QProcess>
#include <QtCore/QStringList>

namespace kalvex::test {

/// Runs xdotool with the arguments; true when it succeeded.
inline bool RunXdotool(const QStringList &aArguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), aArguments) == 0;
}

} // namespace kalvex::test
