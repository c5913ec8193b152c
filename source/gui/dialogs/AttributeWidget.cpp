/*
 * Provides the common row of the attribute editors: a right-aligned label beside a content area
 * whose value layout derived classes fill. `Bind` ties the row to an attribute, registers the
 * watch through which changes arrive, and records the owner by pointer, link and identifier.
 * `OnNodeEvent` turns those changes into `Update` calls or into enabling and disabling the row.
 * `Validate` compares the three owner records and is to be asked before the attribute is written.
 */
#include "AttributeWidget.h"

namespace kalvex {

namespace {

// The label shows the name without a leading "<" (angle values) or "!" (shown read-only).
QString LabelText(const QString &sName, bool &outAnglePrefix)
{
    // One character at most is removed: "<Turn" gives "Turn" and sets the flag, "!Size" gives
    // "Size" and leaves it false.
    outAnglePrefix = sName.startsWith(QLatin1Char('<'));
    if (outAnglePrefix || sName.startsWith(QLatin1Char('!')))
        return sName.mid(1);
    return sName;
}

} // namespace

// The width argument is ignored; label and content share the row through equal stretch factors. A
// null attribute leaves the label empty and makes `Validate` return false.
AttributeWidget::AttributeWidget(QWidget *pParent, int, Attribute *pAttribute)
    : QWidget(pParent), m_cLabel(this), m_cContent(this)
{
    m_iRowHeight = 20;
    if (pAttribute)
    {
        m_fLabelWidth = pAttribute->LabelWidth();
        m_cLabel.setText(LabelText(pAttribute->Name(), m_bAnglePrefix));
    }
    m_cLabel.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_cRowLayout.setContentsMargins(0, 0, 0, 0);
    m_cRowLayout.addWidget(&m_cLabel, 10);
    m_cRowLayout.addWidget(&m_cContent, 10);
    m_cContent.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pContentLayout = new QHBoxLayout(&m_cContent);
    m_pContentLayout->setContentsMargins(0, 0, 0, 0);
    m_pValueLayout = new QHBoxLayout();
    m_pValueLayout->setContentsMargins(0, 0, 0, 0);
    m_pContentLayout->addLayout(m_pValueLayout, 1);
    m_pContentLayout->addStretch(0);
    Bind(pAttribute);
    setLayout(&m_cRowLayout);
}

AttributeWidget::~AttributeWidget()
{
    // Members are destroyed after this body; the flag makes `OnNodeEvent` ignore a notification
    // that arrives during that time.
    m_bDestroying = true;
}

void AttributeWidget::Bind(Attribute *pAttribute)
{
    m_pAttribute = pAttribute;
    m_pOwner = pAttribute ? pAttribute->Owner() : nullptr;
    m_iOwnerID = m_pOwner ? m_pOwner->ID() : -1;
    if (!pAttribute)
        return;
    if (pAttribute->Const())
        setDisabled(true);
    setToolTip(pAttribute->ToolTip());
    // `OnNodeEvent` recognises the attribute's events by the address of this watch.
    pAttribute->AddTarget(m_cWatch);
    if (m_pOwner)
        m_cOwnerLink.SetValue(m_pOwner, Attribute::tfSilent);
}

void AttributeWidget::Update()
{
}

void AttributeWidget::MoveValue(int, int)
{
}

void AttributeWidget::MoveContent(int, int, bool)
{
}

void AttributeWidget::ChangeWidth(int iWidth, bool bFlag)
{
    MoveContent(0, iWidth, bFlag);
}

QSize AttributeWidget::sizeHint() const
{
    return QSize(220, m_iRowHeight);
}

bool AttributeWidget::Validate() const
{
    // The link becomes null when the owner is destroyed; the identifier tells a new node at
    // the owner's address apart.
    return m_pOwner && m_cOwnerLink.Value() == m_pOwner && m_pOwner->ID() == m_iOwnerID;
}

void AttributeWidget::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (m_bDestroying || &cAttribute != &m_cWatch)
        return;
    if (eType == etValueChanged)
        Update();
    else if (eType == etConstChanged && m_pAttribute)
        setDisabled(m_pAttribute->Const());
}

} // namespace kalvex
