/*
 * Maps the key text by which a plug-in names a main menu to the title shown in the menu bar. A
 * fixed table pairs the twelve keys with their English titles; the match is by value, and the
 * translation is looked up anew at each call. Text that is no key passes through.
 */
#include "app/MenuTitleFromKey.h"

#include "Kernel.h"

#include <QtCore/QCoreApplication>

namespace kalvex::detail {

QString MenuTitleFromKey(const QString &sKey)
{
    struct KeyTitle
    {
        // Held by address, so the key's text is read at the comparison, not copied when the table
        // is set up.
        const QString *m_pKey;
        const char *m_pTitle;
        const char *m_pDisambiguation;
    };
    static const KeyTitle s_aTitles[] = {
        {&Kernel::menuFile, QT_TRANSLATE_NOOP("Kalvex", "File"), nullptr},
        {&Kernel::menuEdit, QT_TRANSLATE_NOOP("Kalvex", "Edit"), nullptr},
        {&Kernel::menuCreate, QT_TRANSLATE_NOOP("Kalvex", "Create"), nullptr},
        {&Kernel::menuCurves, QT_TRANSLATE_NOOP("Kalvex", "Curves"), nullptr},
        {&Kernel::menuDisplay, QT_TRANSLATE_NOOP("Kalvex", "Display"), nullptr},
        {&Kernel::menuHelp, QT_TRANSLATE_NOOP("Kalvex", "Help"), nullptr},
        {&Kernel::menuPlugins, QT_TRANSLATE_NOOP("Kalvex", "Plug-ins"), nullptr},
        {&Kernel::menuMesh, QT_TRANSLATE_NOOP("Kalvex", "Mesh"), nullptr},
        {&Kernel::menuRender, QT_TRANSLATE_NOOP("Kalvex", "Render"), nullptr},
        {&Kernel::menuScripts, QT_TRANSLATE_NOOP("Kalvex", "Scripts"), nullptr},
        {&Kernel::menuMaps, QT_TRANSLATE_NOOP("Kalvex", "Maps"), nullptr},
        {&Kernel::menuWindows, QT_TRANSLATE_NOOP("Kalvex", "Windows"), s_pTopMenuBarItem},
    };
    // An ordinary title such as "Tools" leaves here without a search of the table.
    if (!sKey.startsWith(QLatin1String("kKalVexMenu")))
        return sKey;
    for (const KeyTitle &cEntry : s_aTitles)
        if (sKey == *cEntry.m_pKey)
            return QCoreApplication::translate(s_pMainMenuContext, cEntry.m_pTitle, cEntry.m_pDisambiguation);
    return sKey;
}

} // namespace kalvex::detail
