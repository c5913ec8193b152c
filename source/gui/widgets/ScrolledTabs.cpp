/*
 * Wraps tab contents in scroll areas and finds tabs again by the content's object name. Every
 * lookup goes through the scroll area to its widget, so pages added directly have no name here and
 * are passed over. The two panel functions only locate the panel and hand on to the general ones,
 * which accept null.
 */
#include "gui/widgets/ScrolledTabs.h"

#include "gui/widgets/TabPanel.h"

#include <QtWidgets/QScrollArea>

namespace GUI {
namespace {

TabPanel *PanelOf(const QObject *pOwner)
{
    // The search covers all descendants; "tab" is the name a panel gets by default.
    return pOwner ? pOwner->findChild<TabPanel *>(QStringLiteral("tab")) : nullptr;
}

} // namespace

QScrollArea *WrapInScrollArea(QWidget *pContent)
{
    auto *pArea = new QScrollArea();
    pArea->setMinimumSize(0, 0);
    pArea->setFrameShadow(QFrame::Plain);
    pArea->setFrameShape(QFrame::NoFrame);
    pArea->setWidgetResizable(true);
    pArea->setFocusPolicy(Qt::NoFocus);
    if (pContent)
    {
        // The area takes ownership of the content, so deleting the page deletes both.
        pArea->setWidget(pContent);
        pArea->setAutoFillBackground(false);
    }
    pArea->viewport()->setAutoFillBackground(false);
    return pArea;
}

void AddScrolledTab(QTabWidget *pTabs, QWidget *pContent, const QString &sTitle)
{
    pTabs->addTab(WrapInScrollArea(pContent), sTitle);
}

QWidget *TabContent(QWidget *pPage)
{
    auto *pArea = qobject_cast<QScrollArea *>(pPage);
    return pArea ? pArea->widget() : nullptr;
}

QString CurrentTabName(const QTabWidget *pTabs)
{
    const QWidget *pContent = pTabs ? TabContent(pTabs->currentWidget()) : nullptr;
    return pContent ? pContent->objectName() : QString();
}

void SelectTabByName(QTabWidget *pTabs, const QString &sName)
{
    if (!pTabs)
        return;
    for (int i = 0; i < pTabs->count(); ++i)
    {
        const QWidget *pContent = TabContent(pTabs->widget(i));
        if (pContent && pContent->objectName() == sName)
        {
            pTabs->setCurrentIndex(i);
            return;
        }
    }
}

QString PanelCurrentTabName(const QObject *pOwner)
{
    return CurrentTabName(PanelOf(pOwner));
}

void PanelSelectTab(const QObject *pOwner, const QString &sName)
{
    SelectTabByName(PanelOf(pOwner), sName);
}

} // namespace GUI
