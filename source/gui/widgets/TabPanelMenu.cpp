// The tab panel's context menu: close and rename the current tab, and open a new tab of any
// registered window kind, window plug-in, properties kind or tray kind.
#include "gui/widgets/TabPanel.h"

#include "WindowPlugin.h"
#include "app/WindowPluginRegistry.h"
#include "gui/dialogs/DialogKinds.h"
#include "gui/widgets/ScrolledTabs.h"
#include "gui/widgets/TrayKinds.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QMenu>

namespace GUI {
namespace {

// The kinds of target a properties tab can show, in menu order.
const char *const s_aPropertiesKinds[] = {
    QT_TRANSLATE_NOOP("GUI::TabPanel", "Brush"),    QT_TRANSLATE_NOOP("GUI::TabPanel", "Camera"),
    QT_TRANSLATE_NOOP("GUI::TabPanel", "Geometry"), QT_TRANSLATE_NOOP("GUI::TabPanel", "Light"),
    QT_TRANSLATE_NOOP("GUI::TabPanel", "Material"), QT_TRANSLATE_NOOP("GUI::TabPanel", "Stencil"),
    QT_TRANSLATE_NOOP("GUI::TabPanel", "ImagePlane")};

// Kinds that are opened otherwise than as a plain new tab.
bool IsInternalKind(const QString &sName)
{
    // These are compared with the untranslated labels, so the choice does not depend on the
    // interface language.
    return sName == QLatin1String("Tray") || sName == QLatin1String("Properties") || sName == QLatin1String("Node View");
}

// Each entry's data says what to open: a plain name for window kinds and plug-ins, "Class/Sub" for
// properties and trays. The menu handler relies on this form.
void AddNewTabEntries(QMenu &cMenu)
{
    const DialogKinds &cKinds = DialogKinds::Table();
    // The class names, labels and translated labels are parallel lists read at one index.
    for (qsizetype i = 0; i < cKinds.m_aClassNames.size(); ++i)
        if (!IsInternalKind(cKinds.m_aLabels[i]))
            cMenu.addAction(cKinds.m_aTranslatedLabels[i])->setData(cKinds.m_aClassNames[i]);
    for (kalvex::WindowPlugin *pPlugin : kalvex::detail::WindowPlugins())
        if (pPlugin->IsAvailable())
            cMenu.addAction(pPlugin->Title())->setData(pPlugin->Name());

    QMenu *pProperties = cMenu.addMenu(QStringLiteral("Properties"));
    // The text is translated but the data keeps the plain kind, so the sub-name is the same in
    // every language.
    for (const char *pKind : s_aPropertiesKinds)
        pProperties->addAction(QCoreApplication::translate("GUI::TabPanel", pKind))
            ->setData(QStringLiteral("PropertiesDialog/%1").arg(QLatin1String(pKind)));

    QMenu *pTrays = cMenu.addMenu(QCoreApplication::translate("GUI::TabPanel", "Trays"));
    for (const TrayKind &cKind : TrayKinds())
        pTrays->addAction(QLatin1String(cKind.m_pName))->setData(QStringLiteral("MTray/%1").arg(QLatin1String(cKind.m_pName)));
}

} // namespace

// "MTray/A/B" gives "MTray" and "A", dropping the rest; "Foo" with the text "Bar" gives "Foo" and
// "Bar".
TabViewRequest TabViewRequestOf(const QString &sData, const QString &sText)
{
    const qsizetype iSlash = sData.indexOf(QLatin1Char('/'));
    if (iSlash < 0)
        return {sData, sText};
    return {sData.left(iSlash), sData.mid(iSlash + 1).section(QLatin1Char('/'), 0, 0)};
}

QMenu *TabPanel::CreateContextMenu()
{
    auto *pMenu = new QMenu(this);
    // An empty panel has nothing to close or rename and offers only the new tab entries.
    if (currentWidget())
    {
        connect(pMenu->addAction(QStringLiteral("Close Tab")), &QAction::triggered, this, &TabPanel::CloseTab);
        QAction *pRename = pMenu->addAction(QStringLiteral("Rename Tab"));
        connect(pRename, &QAction::triggered, this, &TabPanel::RenameTab);
        // Only a tray's name is its own to change.
        const QWidget *pContent = TabContent(currentWidget());
        // The exact class name is compared, so a class derived from the tray with its own
        // meta-object would not be renamable; a page without content is not either.
        pRename->setEnabled(pContent && QLatin1String(pContent->metaObject()->className()) == QLatin1String("GUI::MTray"));
    }
    AddNewTabEntries(*pMenu->addMenu(QStringLiteral("New Tab")));
    return pMenu;
}

void TabPanel::contextMenuEvent(QContextMenuEvent *pEvent)
{
    QMenu *pMenu = CreateContextMenu();
    // Blocks until the menu closes. Close and rename have already run through their signals by
    // then.
    const QAction *pChosen = pMenu->exec(pEvent->globalPos());
    OnMenuEntry(pChosen);
    // Deleted only now, because the chosen entry belongs to the menu and is still read by the
    // handler.
    delete pMenu;
}

void TabPanel::OnMenuEntry(const QAction *pEntry)
{
    // Null means the menu was dismissed. Close and rename carry no data, so they stop here and
    // open no window.
    if (!pEntry || pEntry->data().toString().isEmpty())
        return;
    const TabViewRequest cRequest = TabViewRequestOf(pEntry->data().toString(), pEntry->text());
    AddView(cRequest.m_sClassName, cRequest.m_sSubName, true, pEntry->text());
}

} // namespace GUI
