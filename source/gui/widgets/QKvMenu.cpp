#include "gui/widgets/QKvMenu.h"

#include "gui/widgets/QKvAction.h"
#include "gui/widgets/QKvMenuItem.h"

#include <QtWidgets/QToolButton>

QKvMenu::QKvMenu(QWidget *pParent) : QMenu(pParent)
{
}

QKvMenu::~QKvMenu() = default;

void QKvMenu::AddAction(QKvAction *pAction)
{
    m_aActions.append(pAction);
    addAction(pAction);
    Connect(pAction);
}

QKvAction *QKvMenu::NewAction(const QString &sText, bool bOptionBox, const QKeySequence &cShortcut)
{
    auto *pAction = new QKvAction(sText, this, bOptionBox);
    if (!cShortcut.isEmpty())
        pAction->setShortcut(cShortcut);
    return pAction;
}

QKvAction *QKvMenu::AddAction(const QString &sText, bool bOptionBox, const QKeySequence &cShortcut)
{
    QKvAction *pAction = NewAction(sText, bOptionBox, cShortcut);
    AddAction(pAction);
    return pAction;
}

QKvAction *QKvMenu::InsertAction(QKvAction *pBefore, const QString &sText, bool bOptionBox, const QKeySequence &cShortcut)
{
    const qsizetype iIndex = m_aActions.indexOf(pBefore);
    if (iIndex < 0)
        return AddAction(sText, bOptionBox, cShortcut);
    QKvAction *pAction = NewAction(sText, bOptionBox, cShortcut);
    m_aActions.insert(iIndex, pAction);
    insertAction(pBefore, pAction);
    Connect(pAction);
    return pAction;
}

void QKvMenu::AddSeparator()
{
    addSeparator();
}

void QKvMenu::InsertSeparator(QKvAction *pBefore)
{
    insertSeparator(pBefore);
}

void QKvMenu::Connect(QKvAction *pAction)
{
    // The row exists once the action joined the menu; it triggers the action, which the
    // menu reports as its own `triggered(QAction*)`.
    QKvMenuItem *pRow = pAction->RowIn(this);
    if (!pRow)
        return;
    connect(pRow, &QKvMenuItem::triggered, pAction, [pAction] { pAction->trigger(); });
    connect(pRow, &QKvMenuItem::triggered, this, &QMenu::hide);
    connect(pRow, &QKvMenuItem::hovered, this, &QKvMenu::slotActionHovered);
    connect(pRow, &QKvMenuItem::optionBoxClicked, this, [this, pAction] {
        hide();
        emit optionBoxActivated(pAction);
    });
}

void QKvMenu::slotActionHovered()
{
    if (auto *pRow = qobject_cast<QKvMenuItem *>(sender()))
        setActiveAction(pRow->Action());
}
