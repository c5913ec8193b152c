// The object list's menus: the node's context menu, the class filter menu of the menu button,
// and the keys passed on to the controller.
#include "gui/dialogs/SceneInfoDialog.h"

#include "ClassDesc.h"
#include "EventGate.h"
#include "Kernel.h"
#include "gui/dialogs/MenuRunner.h"
#include "interaction/GUIInterface.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

namespace GUI {


// A handled event returns true and goes no further; false hands it on to the widget. The viewport
// is matched as well as the outliner because mouse and context menu events arrive at the viewport,
// while objects that are neither of these nor the menu button go to the base dialog.
bool SceneInfoDialog::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    const bool bOutliner = pWatched == m_pOutliner || pWatched == m_pOutliner->viewport();
    if (!bOutliner && pWatched != m_pMenuButton)
        return Dialog::eventFilter(pWatched, pEvent);
    switch (pEvent->type())
    {
    case QEvent::ContextMenu:
        ShowNodeMenu(static_cast<QContextMenuEvent *>(pEvent)->globalPos());
        pEvent->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // The keys work the tools as they do over the 3D view, and the outliner gets them too.
        if (pWatched == m_pOutliner)
            if (Interface *pController = Interface::Current())
            {
                auto *pKey = static_cast<QKeyEvent *>(pEvent);
                if (pEvent->type() == QEvent::KeyPress)
                    pController->KeyPressed(pKey);
                else
                    pController->KeyReleased(pKey);
            }
        return false;
    // A press on the outliner goes on, so rows can be selected. On the menu button the press is
    // consumed, so the button itself never sees it and only the filter menu opens.
    case QEvent::MouseButtonPress:
        if (pWatched != m_pMenuButton)
            return false;
        ShowFilterMenu(static_cast<QMouseEvent *>(pEvent)->globalPosition().toPoint());
        return true;
    default:
        return false;
    }
}

void SceneInfoDialog::ShowNodeMenu(const QPoint &cGlobalPosition)
{
    // The menu is for the first node of the list's selection; the position only places the menu
    // and is not used to look up a row.
    kalvex::Node *pNode = FirstSelectedNode();
    // `ShowSceneListMenu` returns false for a node of no listed kind. Of those, only a node whose
    // class is named "Skeleton" gets the one-entry menu built below.
    if (!pNode || ShowSceneListMenu(pNode, cGlobalPosition))
        return;
    const kalvex::ClassDesc *pClass = pNode->RuntimeClass();
    if (!pClass || pClass->Name() != QLatin1String("Skeleton"))
        return;
    QMenu cMenu(kalvex::Kernel()->MainWindow());
    QAction *pDelete = cMenu.addAction(tr("Delete Object"));
    // The node is looked up again after the menu: a handler run meanwhile may have freed it.
    const int iID = pNode->ID();
    if (RunMenu(cMenu, cGlobalPosition) != pDelete)
        return;
    // A node that is gone, or one without a "deletethis" event gate, leaves everything as it was.
    if (kalvex::Node *pStill = kalvex::Node::ByID(iID))
        if (auto *pGate = dynamic_cast<kalvex::EventGate *>(pStill->AttributeByID(QStringLiteral("deletethis"))))
            pGate->Trigger();
}

void SceneInfoDialog::ShowFilterMenu(const QPoint &cGlobalPosition)
{
    QMenu cMenu(this);
    QAction *pAll = cMenu.addAction(tr("All"));
    QAction *pNone = cMenu.addAction(tr("None"));
    cMenu.addSeparator();
    for (const QString &sClass : SeenClasses())
    {
        if (sClass == QLatin1String("Scene"))
            continue;
        QAction *pEntry = cMenu.addAction(sClass);
        pEntry->setCheckable(true);
        // A tick means that the class has rows of its own, the reverse of being in
        // `m_aCollapsedClasses`.
        pEntry->setChecked(!m_aCollapsedClasses.contains(sClass));
    }
    QAction *pChosen = RunMenu(cMenu, cGlobalPosition);
    if (!pChosen)
        return;
    // Picking a checkable entry toggles it first, so `isChecked` is already the new state: picking
    // a ticked "Light" finds it unticked and appends "Light" to the collapsed classes. Entries are
    // matched by their text, which is the display name the lists hold.
    if (pChosen == pAll)
        m_aCollapsedClasses.clear();
    else if (pChosen == pNone)
        m_aCollapsedClasses = m_aSeenClasses;
    else if (pChosen->isChecked())
        m_aCollapsedClasses.removeAll(pChosen->text());
    else if (!m_aCollapsedClasses.contains(pChosen->text()))
        m_aCollapsedClasses.append(pChosen->text());
    Refresh();
}

} // namespace GUI
