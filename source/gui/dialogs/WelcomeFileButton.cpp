#include "gui/dialogs/WelcomeFileButton.h"

#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QMenu>

namespace GUI {
namespace {

WelcomeFileButton::MenuRunner &InstalledRunner()
{
    static WelcomeFileButton::MenuRunner s_fRunner;
    return s_fRunner;
}

} // namespace

WelcomeFileButton::WelcomeFileButton(bool bBaseMesh, QWidget *pParent) : QPushButton(pParent), m_bBaseMesh(bBaseMesh)
{
}

WelcomeFileButton::MenuRunner WelcomeFileButton::SetMenuRunner(MenuRunner fRunner)
{
    MenuRunner fPrevious = std::move(InstalledRunner());
    InstalledRunner() = std::move(fRunner);
    return fPrevious;
}

void WelcomeFileButton::contextMenuEvent(QContextMenuEvent *pEvent)
{
    QMenu cMenu(this);
    // A recent file is the user's own work: its menu only edits the list, never the disk.
    QAction *pEntry = m_bBaseMesh ? cMenu.addAction(tr("Delete")) : cMenu.addAction(tr("Remove from list"));
    const QPoint cGlobal = mapToGlobal(pEvent->pos());
    QAction *pChosen = InstalledRunner() ? InstalledRunner()(cMenu, cGlobal) : cMenu.exec(cGlobal);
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
