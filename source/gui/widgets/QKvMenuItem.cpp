#include "gui/widgets/QKvMenuItem.h"

#include "gui/widgets/QKvAction.h"
#include "gui/widgets/QKvMenu.h"
#include "gui/widgets/QKvMenuReference.h"

#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QStyleOptionMenuItem>
#include <QtWidgets/QToolButton>

namespace {

/// The strip at the right end of every item, where the option box sits.
constexpr int s_iOptionStripWidth = 20;

} // namespace

QKvMenuItem::QKvMenuItem(QKvAction *pAction, QKvMenu *pMenu)
    : QFrame(pMenu, Qt::FramelessWindowHint), m_pAction(pAction), m_pHoverTimer(new QTimer(this)), m_pMenu(pMenu)
{
    connect(pAction, &QAction::changed, this, &QKvMenuItem::slotActionChanged);
    m_pHoverTimer->setSingleShot(true);
    connect(m_pHoverTimer, &QTimer::timeout, this, &QKvMenuItem::slotHoverAlert);
    if (pAction->hasOptionBox())
    {
        m_pOptionBox = new QToolButton(this);
        m_pOptionBox->setIcon(QIcon(QStringLiteral("Icons/star.png")));
        m_pOptionBox->setAutoRaise(true);
        m_pOptionBox->setFixedSize(20, 18);
        m_pOptionBox->setFocusPolicy(Qt::NoFocus);
        connect(m_pOptionBox, &QToolButton::clicked, pAction, &QKvAction::activateOptionBox);
    }
    setEnabled(pAction->isEnabled());
    setVisible(pAction->isVisible());
}

QKvMenuItem::~QKvMenuItem()
{
    m_pHoverTimer->stop();
    delete m_pHoverTimer;
}

QSize QKvMenuItem::sizeHint() const
{
    const QRect cGeometry = m_pMenu->reference()->actionGeometry(m_pAction);
    return QSize(cGeometry.width() + s_iOptionStripWidth, cGeometry.height());
}

QSize QKvMenuItem::minimumSizeHint() const
{
    return sizeHint();
}

void QKvMenuItem::SetState(int iState)
{
    m_iState = iState;
    repaint();
}

void QKvMenuItem::setCurrent(bool bCurrent)
{
    if (bool(m_iState & s_iHovered) == bCurrent)
        return;
    SetState(bCurrent ? m_iState | s_iHovered : m_iState & ~s_iHovered);
    if (bCurrent)
        m_pAction->showStatusText(this);
}

bool QKvMenuItem::openSubmenu()
{
    if (!m_pAction->menu())
        return false;
    slotHoverAlert();
    return true;
}

void QKvMenuItem::enterEvent(QEnterEvent *pEvent)
{
    QFrame::enterEvent(pEvent);
    if (m_iState & s_iHovered)
        return;
    // The pointer's entry is the current one, so the keys go on from there.
    m_pMenu->setCurrentItem(this);
    // A submenu opens after the style's delay, as in any menu.
    if (m_pAction->menu())
        m_pHoverTimer->start(style()->styleHint(QStyle::SH_Menu_SubMenuPopupDelay, nullptr, m_pMenu));
}

void QKvMenuItem::leaveEvent(QEvent *pEvent)
{
    QFrame::leaveEvent(pEvent);
    m_pHoverTimer->stop();
    SetState(m_iState & ~s_iHovered);
}

// A menu shown again starts with no entry hovered or pressed.
void QKvMenuItem::hideEvent(QHideEvent *pEvent)
{
    QFrame::hideEvent(pEvent);
    m_pHoverTimer->stop();
    m_iState = 0;
}

// Presses and releases are the item's own: the menu below does not act on them a second time.
void QKvMenuItem::mousePressEvent(QMouseEvent *pEvent)
{
    pEvent->accept();
    SetState(m_iState | s_iPressed);
}

void QKvMenuItem::mouseReleaseEvent(QMouseEvent *pEvent)
{
    pEvent->accept();
    // A separator runs nothing, and an entry with a submenu opens it rather than closing the menu.
    if (m_pAction->menu())
        slotHoverAlert();
    else if (!m_pAction->isSeparator())
        m_pAction->trigger();
    SetState(m_iState & ~s_iPressed);
}

void QKvMenuItem::slotHoverAlert()
{
    if (QMenu *pSubmenu = m_pAction->menu())
        pSubmenu->popup(mapToGlobal(rect().topRight()));
}

void QKvMenuItem::slotActionChanged()
{
    setEnabled(m_pAction->isEnabled());
    setVisible(m_pAction->isVisible());
    updateGeometry();
}

void QKvMenuItem::paintEvent(QPaintEvent *)
{
    QStyleOptionMenuItem cOption;
    m_pMenu->reference()->initStyleOption(&cOption, m_pAction);
    cOption.state &= ~(QStyle::State_Selected | QStyle::State_Sunken);
    cOption.state |= QStyle::State(QStyle::StateFlag(m_iState));
    const QRect cEntry(QPoint(0, 0), QPoint(width() - s_iOptionStripWidth - 1, height() - 1));
    cOption.rect = cEntry;
    cOption.menuRect = cEntry;
    QPainter cPainter(this);
    m_pMenu->style()->drawControl(QStyle::CE_MenuItem, &cOption, &cPainter, m_pMenu);
    cPainter.fillRect(QRect(QPoint(width() - s_iOptionStripWidth, 0), QPoint(width() - 1, height() - 1)),
                      cOption.palette.brush(QPalette::Window));
}

void QKvMenuItem::resizeEvent(QResizeEvent *pEvent)
{
    QFrame::resizeEvent(pEvent);
    if (!m_pOptionBox)
        return;
    const int iTop = (height() - 20) / 2;
    m_pOptionBox->setGeometry(QRect(QPoint(width() - 19, iTop), QPoint(width() - 2, iTop + 19)));
}
