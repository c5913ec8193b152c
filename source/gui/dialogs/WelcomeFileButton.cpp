#include "gui/dialogs/WelcomeFileButton.h"

#include "gui/dialogs/MenuRunner.h"

#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QMenu>

namespace GUI {
WelcomeFileButton::WelcomeFileButton(bool bBaseMesh, QWidget *pParent) : QPushButton(pParent), m_bBaseMesh(bBaseMesh)
{
}

void WelcomeFileButton::contextMenuEvent(QContextMenuEvent *pEvent)
{
    QMenu cMenu(this);
    // A recent file is the user's own work: its menu only edits the list, never the disk.
    QAction *pEntry = m_bBaseMesh ? cMenu.addAction(tr("Delete")) : cMenu.addAction(tr("Remove from list"));
    QAction *pChosen = RunMenu(cMenu, mapToGlobal(pEvent->pos()));
    if (pChosen == pEntry)
    {
        if (m_bBaseMesh)
            emit deleteBaseMesh();
        else
            emit removeFromList();
    }
    pEvent->accept();
}

} // namespace GUI
