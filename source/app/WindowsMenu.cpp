/*
 * Builds the menu in three passes: window types from the DialogKinds table, then the properties
 * sub-menu, then the trays. An entry's data is a "class/name" string that OpenWindow splits to
 * decide what to create, while its visible text is translated separately.
 */
#include "app/WindowsMenu.h"

#include "app/MenuTitleFromKey.h"
#include "gui/dialogs/DialogKinds.h"
#include "gui/widgets/TrayKinds.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMenu>

namespace kalvex::detail {

namespace {

// The kinds of target a properties window can open on, in menu order.
const char *const s_aPropertiesKinds[] = {
    QT_TRANSLATE_NOOP("Kalvex", "Brush"),    QT_TRANSLATE_NOOP("Kalvex", "Camera"),
    QT_TRANSLATE_NOOP("Kalvex", "Geometry"), QT_TRANSLATE_NOOP("Kalvex", "Light"),
    QT_TRANSLATE_NOOP("Kalvex", "Material"), QT_TRANSLATE_NOOP("Kalvex", "Stencil"),
    QT_TRANSLATE_NOOP("Kalvex", "ImagePlane")};

QString Translated(const char *pContext, const char *pText)
{
    return QCoreApplication::translate(pContext, pText);
}

} // namespace

QMenu *CreateWindowsMenu(QWidget *pMenuBar)
{
    auto *pMenu = new QMenu(pMenuBar);
    const GUI::DialogKinds &cKinds = GUI::DialogKinds::Table();
    for (qsizetype i = 0; i < cKinds.m_aClassNames.size(); ++i)
    {
        // The table's lists run in parallel, so one index must address the same kind in all three.
        // The untranslated label is compared and stored, which keeps the filter and the data
        // independent of the interface language.
        const QString &sMenuName = cKinds.m_aLabels[i];
        if (sMenuName == QLatin1String("Tray") || sMenuName == QLatin1String("Properties") ||
            sMenuName == QLatin1String("Node View"))
            continue;
        pMenu->addAction(cKinds.m_aTranslatedLabels[i])->setData(cKinds.m_aClassNames[i] + QLatin1Char('/') + sMenuName);
    }

    QMenu *pProperties = pMenu->addMenu(QCoreApplication::translate("Kalvex", "Properties"));
    // "Camera" gives the data "PropertiesDialog/Camera"; the kind stays untranslated there because
    // PropertiesTargetOf compares it literally.
    for (const char *pKind : s_aPropertiesKinds)
        pProperties->addAction(Translated(s_pMainMenuContext, pKind))
            ->setData(QStringLiteral("PropertiesDialog/%1").arg(QLatin1String(pKind)));

    QMenu *pTrays = pMenu->addMenu(QCoreApplication::translate("Kalvex", "Trays"));
    for (const GUI::TrayKind &cKind : GUI::TrayKinds())
        pTrays->addAction(Translated("GUI::TrayItem", cKind.m_pTitle))
            ->setData(QStringLiteral("MTray/%1").arg(QLatin1String(cKind.m_pName)));

    pMenu->setTearOffEnabled(false);
    pMenu->setTitle(QCoreApplication::translate(s_pMainMenuContext, "Windows", s_pTopMenuBarItem));
    return pMenu;
}

} // namespace kalvex::detail
