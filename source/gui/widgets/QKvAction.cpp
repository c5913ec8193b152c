/*
 * Extends QAction with a fixed option-box flag and with signals for the option box and for a new
 * submenu.
 */
#include "gui/widgets/QKvAction.h"

#include "gui/widgets/QKvMenu.h"

QKvAction::QKvAction(QObject *pParent) : QAction(pParent)
{
}

QKvAction::QKvAction(const QString &sText, bool bHasOptionBox, QObject *pParent) : QAction(sText, pParent), m_bHasOptionBox(bHasOptionBox)
{
}

QKvAction::QKvAction(const QIcon &cIcon, const QString &sText, bool bHasOptionBox, QObject *pParent)
    : QAction(cIcon, sText, pParent), m_bHasOptionBox(bHasOptionBox)
{
}

QKvAction::~QKvAction() = default;

// QAction::setMenu is not virtual: a call through a QAction pointer sets the menu without emitting
// submenuCreated.
void QKvAction::setMenu(QMenu *pMenu)
{
    QAction::setMenu(pMenu);
    emit submenuCreated();
}

void QKvAction::activateOptionBox()
{
    // QKvMenu hides itself on this signal, so it closes before its own signal goes out. That menu
    // is found by parentage: an action with another parent reports only here.
    emit optionBoxActivated();
    if (auto *pMenu = qobject_cast<QKvMenu *>(parent()))
        emit pMenu->optionBoxActivated(this);
}

void QKvAction::trigger()
{
    activate(QAction::Trigger);
}
