#include "gui/widgets/QKvMenuItem.h"

#include "gui/widgets/QKvAction.h"
#include "gui/widgets/QKvMenu.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

QKvMenuItem::QKvMenuItem(QKvAction *pAction, QKvMenu *pMenu) : QWidget(pMenu), m_pAction(pAction)
{
    auto *pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(20, 1, 4, 1);
    m_pText = new QLabel(this);
    m_pShortcut = new QLabel(this);
    pLayout->addWidget(m_pText, 1);
    pLayout->addWidget(m_pShortcut, 0);
    if (pAction->HasOptionBox())
    {
        m_pOptionBox = new QToolButton(this);
        m_pOptionBox->setAutoRaise(true);
        m_pOptionBox->setFixedSize(20, 18);
        m_pOptionBox->setIcon(QIcon(QStringLiteral("Icons/star.png")));
        pLayout->addWidget(m_pOptionBox, 0);
        connect(m_pOptionBox, &QToolButton::clicked, this, &QKvMenuItem::optionBoxClicked);
    }
    else
        pLayout->addSpacing(20);
    setMouseTracking(true);
    connect(pAction, &QAction::changed, this, &QKvMenuItem::UpdateFromAction);
    UpdateFromAction();
}

QKvMenuItem::~QKvMenuItem() = default;

void QKvMenuItem::UpdateFromAction()
{
    m_pText->setText(m_pAction->text());
    m_pShortcut->setText(m_pAction->shortcut().toString(QKeySequence::NativeText));
    setEnabled(m_pAction->isEnabled());
}

void QKvMenuItem::mouseReleaseEvent(QMouseEvent *pEvent)
{
    if (pEvent->button() == Qt::LeftButton && rect().contains(pEvent->position().toPoint()))
        emit triggered();
    QWidget::mouseReleaseEvent(pEvent);
}

void QKvMenuItem::enterEvent(QEnterEvent *pEvent)
{
    emit hovered();
    QWidget::enterEvent(pEvent);
}

