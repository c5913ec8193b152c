#pragma once
// The one application object of the GUI suite: made on first use (on the offscreen platform
// unless the test command chose one), or the one a test made already.

#include <QtWidgets/QApplication>

namespace kalvex::test {

inline QApplication &GuiApplication()
{
    if (!qApp)
    {
        static int s_iArgc = 1;
        static char s_aName[] = "test_gui";
        static char *s_aArgv[] = {s_aName, nullptr};
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(s_iArgc, s_aArgv);
    }
    return *qobject_cast<QApplication *>(QCoreApplication::instance());
}

} // namespace kalvex::test
