/*
 * Runs a menu whose visible rows are widgets, while a reference menu keeps the actions and decides
 * their order. Every add and insert ends in AddEntry, which connects the action and places its row
 * to match the reference. Pointer and keyboard share one current item, changed through
 * setCurrentItem and cleared on each show. keyPressEvent moves it over a fresh list from
 * ReachableItems and passes choices to ChooseItem, which opens a submenu or triggers the action;
 * the triggered signal then hides the menu.
 */
#include "gui/widgets/QKvMenu.h"

#include "gui/widgets/QKvAction.h"
#include "gui/widgets/QKvMenuItem.h"
#include "gui/widgets/QKvMenuReference.h"

#include <QtCore/QDebug>
#include <QtGui/QKeyEvent>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

QKvMenu::QKvMenu(QWidget *pParent) : QMenu(pParent), m_pReference(new QKvMenuReference(this)), m_pLayout(new QVBoxLayout(this))
{
    m_pLayout->setSpacing(0);
    // The margin keeps the rows off the frame that the style draws round the panel.
    const int iMargin = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    m_pLayout->setContentsMargins(iMargin, iMargin, iMargin, iMargin);
}

QKvMenu::~QKvMenu() = default;

QList<QAction *> QKvMenu::actions() const
{
    return m_pReference->actions();
}

QList<QAction *> QKvMenu::EntriesOf(const QMenu &cMenu)
{
    // QWidget::actions is not virtual, so a call through a QMenu reference would read the base's
    // own list, to which AddEntry adds nothing. Code that walks menus of unknown class should come
    // through here.
    if (const auto *pMenu = qobject_cast<const QKvMenu *>(&cMenu))
        return pMenu->actions();
    return cMenu.actions();
}

void QKvMenu::AddEntry(QKvAction *pAction, QAction *pBefore)
{
    // An action is one entry: adding it again would leave a second item without its action.
    if (!pAction || m_pReference->actions().contains(pAction))
        return;
    auto *pItem = new QKvMenuItem(pAction, this);
    connect(pAction, &QAction::triggered, this, &QMenu::hide);
    connect(pAction, &QAction::hovered, this, &QKvMenu::slotActionHovered);
    // The options open in a window of their own: the menu makes way for it.
    connect(pAction, &QKvAction::optionBoxActivated, this, &QMenu::hide);
    // The item goes where the reference put the action, so that both show one order also
    // when entries share a text or `pBefore` is no entry.
    if (pBefore)
        m_pReference->insertAction(pBefore, pAction);
    else
        m_pReference->QWidget::addAction(pAction);
    // The index is read after the insertion, and it fits the layout because each reference action
    // has one row. With entries A and C, putting B before C makes its index 1, so the row lands
    // between them; with an unknown `pBefore` it is 2, the end.
    m_pLayout->insertWidget(int(m_pReference->actions().indexOf(pAction)), pItem);
}

QKvAction *QKvMenu::NewAction(const QIcon &cIcon, const QString &sText, bool bHasOptionBox)
{
    return cIcon.isNull() ? new QKvAction(sText, bHasOptionBox, this) : new QKvAction(cIcon, sText, bHasOptionBox, this);
}

void QKvMenu::addAction(QKvAction *pAction)
{
    // The action keeps the parent it came with, so this menu deletes it only if it is that parent.
    AddEntry(pAction, nullptr);
}

QKvAction *QKvMenu::addAction(const QString &sText, bool bHasOptionBox, const QKeySequence &cShortcut)
{
    return addAction(QIcon(), sText, bHasOptionBox, cShortcut);
}

QKvAction *QKvMenu::addAction(const QIcon &cIcon, const QString &sText, bool bHasOptionBox, const QKeySequence &cShortcut)
{
    QKvAction *pAction = NewAction(cIcon, sText, bHasOptionBox);
    if (!cShortcut.isEmpty())
        pAction->setShortcut(cShortcut);
    AddEntry(pAction, nullptr);
    return pAction;
}

QKvAction *QKvMenu::addAction(const QString &sText, const QObject *pReceiver, const char *pMember, bool bHasOptionBox,
                              const QKeySequence &cShortcut)
{
    return addAction(QIcon(), sText, pReceiver, pMember, bHasOptionBox, cShortcut);
}

QKvAction *QKvMenu::addAction(const QIcon &cIcon, const QString &sText, const QObject *pReceiver, const char *pMember,
                              bool bHasOptionBox, const QKeySequence &cShortcut)
{
    QKvAction *pAction = NewAction(cIcon, sText, bHasOptionBox);
    // The member is matched by its SLOT() or SIGNAL() string at run time; a wrong one compiles,
    // and Qt only prints a warning. As this connection is made before AddEntry's, the receiver
    // runs before the menu hides. A slot connected to the returned action runs after the hiding.
    connect(pAction, SIGNAL(triggered()), pReceiver, pMember);
    pAction->setShortcut(cShortcut);
    AddEntry(pAction, nullptr);
    return pAction;
}

QKvAction *QKvMenu::addSeparator()
{
    auto *pAction = new QKvAction(this);
    pAction->setSeparator(true);
    AddEntry(pAction, nullptr);
    return pAction;
}

QKvMenu *QKvMenu::addMenu(const QString &sTitle)
{
    // The parent link does more than own the submenu: CloseAsSubmenu goes by it to let Left and
    // Escape return to this menu.
    auto *pMenu = new QKvMenu(this);
    pMenu->setTitle(sTitle);
    auto *pAction = new QKvAction(sTitle, false, this);
    pAction->setMenu(pMenu);
    // A choice in the submenu closes this menu too.
    connect(pMenu, &QMenu::triggered, this, &QMenu::hide);
    AddEntry(pAction, nullptr);
    return pMenu;
}

void QKvMenu::insertAction(QAction *pBefore, QKvAction *pAction)
{
    AddEntry(pAction, pBefore);
}

QKvAction *QKvMenu::insertAction(QAction *pBefore, const QString &sText, bool bHasOptionBox, const QKeySequence &cShortcut)
{
    QKvAction *pAction = NewAction(QIcon(), sText, bHasOptionBox);
    if (!cShortcut.isEmpty())
        pAction->setShortcut(cShortcut);
    AddEntry(pAction, pBefore);
    return pAction;
}

QKvAction *QKvMenu::insertSeparator(QAction *pBefore)
{
    auto *pAction = new QKvAction(this);
    pAction->setSeparator(true);
    AddEntry(pAction, pBefore);
    return pAction;
}

void QKvMenu::slotActionHovered()
{
    // sender() is null when the slot is called directly; the last hovered action then stays.
    if (auto *pAction = qobject_cast<QKvAction *>(sender()))
        m_pHoveredAction = pAction;
    qDebug(" QKvMenu::slotActionHovered ");
}

QSize QKvMenu::sizeHint() const
{
    // The reference lays its actions out again, so that the items ask for current geometry.
    const QSize cReferenceSize = m_pReference->sizeHint();
    // Qt holds back resize events for a hidden widget, so the reference gets one by hand. It is
    // handled before sendEvent returns, in time for the rows, whose size hints read the
    // reference's action geometry. An action 120 wide makes a row of 140, with the option strip of
    // 20 that the base's hint leaves out.
    QResizeEvent cResize(cReferenceSize, cReferenceSize);
    QApplication::sendEvent(m_pReference, &cResize);
    // The menu's own hint counts no item widgets; the layout does.
    return QMenu::sizeHint().expandedTo(m_pLayout->totalMinimumSize());
}

QSize QKvMenu::minimumSizeHint() const
{
    // For a widget with a layout this is the layout's minimum size, so the rows set the lower
    // limit.
    return QWidget::minimumSizeHint();
}

QList<QKvMenuItem *> QKvMenu::ReachableItems() const
{
    QList<QKvMenuItem *> aItems;
    for (int i = 0; i < m_pLayout->count(); ++i)
        if (auto *pItem = qobject_cast<QKvMenuItem *>(m_pLayout->itemAt(i)->widget()))
            if (!pItem->action()->isSeparator() && pItem->action()->isVisible() && pItem->action()->isEnabled())
                aItems.append(pItem);
    return aItems;
}

QKvMenuItem *QKvMenu::currentItem() const
{
    return m_pCurrentItem;
}

void QKvMenu::setCurrentItem(QKvMenuItem *pItem)
{
    // An unchanged item is not switched off and on, which would repaint it twice. It still gets
    // setCurrent(true) below, because leaveEvent clears the highlight without changing the current
    // item.
    if (m_pCurrentItem && m_pCurrentItem != pItem)
        m_pCurrentItem->setCurrent(false);
    m_pCurrentItem = pItem;
    if (pItem)
        pItem->setCurrent(true);
}

void QKvMenu::setCurrentToFirst()
{
    const QList<QKvMenuItem *> aItems = ReachableItems();
    setCurrentItem(aItems.isEmpty() ? nullptr : aItems.first());
}

void QKvMenu::showEvent(QShowEvent *pEvent)
{
    // A menu opens with no current entry, as any menu opened with the pointer.
    m_pCurrentItem = nullptr;
    QMenu::showEvent(pEvent);
}

void QKvMenu::ChooseItem(QKvMenuItem *pItem)
{
    if (!pItem)
        return;
    // The submenu must be open before its first entry is made current, since its showEvent clears
    // the current item.
    if (pItem->openSubmenu())
    {
        if (auto *pSubmenu = qobject_cast<QKvMenu *>(pItem->action()->menu()))
            pSubmenu->setCurrentToFirst();
        else if (QMenu *pPlain = pItem->action()->menu(); pPlain && !pPlain->actions().isEmpty())
            pPlain->setActiveAction(pPlain->actions().first());
        return;
    }
    pItem->action()->trigger();
}

bool QKvMenu::CloseAsSubmenu()
{
    // False leaves the key to QMenu, which handles it for a top menu.
    if (!qobject_cast<QKvMenu *>(parentWidget()))
        return false;
    hide();
    return true;
}

void QKvMenu::keyPressEvent(QKeyEvent *pEvent)
{
    const QList<QKvMenuItem *> aItems = ReachableItems();
    // This is -1 with no current item, and also when the current one is a separator or has been
    // disabled or hidden since.
    const qsizetype iCurrent = aItems.indexOf(m_pCurrentItem.data());
    const int iKey = pEvent->key();
    // Shift and the keypad flag do not count, so the keypad's Enter, which carries that flag,
    // still chooses.
    const bool bNoModifier = !(pEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (bNoModifier && !aItems.isEmpty() && (iKey == Qt::Key_Up || iKey == Qt::Key_Down || iKey == Qt::Key_Home || iKey == Qt::Key_End))
    {
        const qsizetype n = aItems.size();
        // The preset 0 serves Home, and Down with no current entry. Adding n before the modulo
        // keeps Up from going negative: with three entries, Up from 0 gives (0 + 3 - 1) % 3 = 2,
        // and Down from 2 gives 3 % 3 = 0.
        qsizetype iNext = 0;
        if (iKey == Qt::Key_End || (iKey == Qt::Key_Up && iCurrent < 0))
            iNext = n - 1;
        else if (iKey == Qt::Key_Up)
            iNext = (iCurrent + n - 1) % n;
        else if (iKey == Qt::Key_Down && iCurrent >= 0)
            iNext = (iCurrent + 1) % n;
        setCurrentItem(aItems[iNext]);
        pEvent->accept();
        return;
    }
    const bool bSpaceChooses = iKey == Qt::Key_Space && style()->styleHint(QStyle::SH_Menu_SpaceActivatesItem, nullptr, this);
    if (bNoModifier && (iKey == Qt::Key_Return || iKey == Qt::Key_Enter || bSpaceChooses))
    {
        // With no current entry ChooseItem gets null and does nothing, yet the key is taken and
        // does not reach QMenu.
        ChooseItem(iCurrent >= 0 ? aItems[iCurrent] : nullptr);
        pEvent->accept();
        return;
    }
    // On an entry without a submenu Right falls through to QMenu, so that a menu bar can move on
    // to its next menu.
    if (iKey == Qt::Key_Right && iCurrent >= 0 && aItems[iCurrent]->action()->menu())
    {
        ChooseItem(aItems[iCurrent]);
        pEvent->accept();
        return;
    }
    // CloseAsSubmenu hides the menu as it answers, so it must stay behind the key test; in front,
    // any key arriving here would close a submenu.
    if ((iKey == Qt::Key_Left || iKey == Qt::Key_Escape) && CloseAsSubmenu())
    {
        pEvent->accept();
        return;
    }
    // An entry's "&" letter chooses it.
    if (bNoModifier && pEvent->text().size() == 1 && pEvent->text().at(0).isLetterOrNumber())
    {
        // The letter O gives "&o", which is found in "&Open" once both are lower case. When
        // entries share a letter, the first reachable one wins.
        const QString sMark = QLatin1Char('&') + pEvent->text().toLower();
        for (QKvMenuItem *pItem : aItems)
            if (pItem->action()->text().toLower().contains(sMark))
            {
                setCurrentItem(pItem);
                ChooseItem(pItem);
                pEvent->accept();
                return;
            }
    }
    // The menu bar's keys (Left, Right, Escape of a top menu) and everything else.
    QMenu::keyPressEvent(pEvent);
}
