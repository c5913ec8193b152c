/*
 * Lets the user pick one entry of an enumeration, from a drop-down list or, in icon mode, from a
 * row of icon tabs. Update brings the control in use into line with the attribute, and OnActivate
 * writes a picked index back. Selecting a tab in code emits the same signal as a click, so Update
 * holds m_bUpdating true meanwhile and OnActivate then ignores the call.
 */
#include "AttributeCombobox.h"

#include "AttributeEnumeration.h"
#include "gui/styles/KalvexMacTabStyle.h"

#include <QtGui/QIcon>
#include <QtWidgets/QTabBar>

#include <utility>

namespace kalvex {

namespace {
constexpr int s_iIconTabWidth = 60;
constexpr int s_iIconTabHeight = 28;
} // namespace

AttributeCombobox::AttributeCombobox(QWidget *pParent, int iWidth, AttributeEnumeration *pAttribute)
    : AttributeWidget(pParent, iWidth, pAttribute), m_cCombo(this)
{
    if (pAttribute && pAttribute->IconMode())
        m_cCombo.hide();
    else
    {
        setFixedHeight(20);
        m_cCombo.setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        m_pValueLayout->addWidget(&m_cCombo);
        connect(&m_cCombo, &QComboBox::activated, this, &AttributeCombobox::OnActivate);
    }
    Update();
}

void AttributeCombobox::Update()
{
    const auto *pEnumeration = dynamic_cast<const AttributeEnumeration *>(m_pAttribute);
    if (!pEnumeration || !Validate())
        return;
    // The former flag is kept and put back at the end, so a nested Update does not lift the guard
    // of the outer one.
    const bool bWasUpdating = std::exchange(m_bUpdating, true);
    const int iValue = pEnumeration->Value();
    if (pEnumeration->IconMode())
    {
        if (!m_pTabBar || m_pTabBar->count() != int(pEnumeration->ItemCount()))
            BuildTabBar(*pEnumeration);
        m_pTabBar->setCurrentIndex(iValue);
    }
    else
    {
        QStringList aItems;
        for (unsigned i = 0; i < pEnumeration->ItemCount(); ++i)
            aItems << pEnumeration->Item(i);
        // Refilled only when the items changed, so an open list keeps its place while the value moves.
        bool bSame = m_cCombo.count() == aItems.size();
        for (int i = 0; bSame && i < aItems.size(); ++i)
            bSame = m_cCombo.itemText(i) == aItems[i];
        if (!bSame)
        {
            m_cCombo.clear();
            m_cCombo.addItems(aItems);
        }
        // A value outside the list selects nothing: with 3 entries, 0 to 2 are shown as they are,
        // while 3 becomes -1.
        m_cCombo.setCurrentIndex(iValue >= 0 && iValue < m_cCombo.count() ? iValue : -1);
    }
    m_bUpdating = bWasUpdating;
}

void AttributeCombobox::BuildTabBar(const AttributeEnumeration &cEnumeration)
{
    // The tab bar is a child of the container and dies with it, so m_pTabBar must not be used
    // until it is set again below.
    delete m_pTabContainer;
    m_cLabel.hide();
    m_pTabContainer = new QWidget(this);
    auto *pLayout = new QHBoxLayout(m_pTabContainer);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addStretch();
    m_pTabBar = new QTabBar(m_pTabContainer);
    m_pTabBar->setDrawBase(false);
    // A widget does not own its style: the tab bar's child style goes with it.
    auto *pStyle = new GUI::KalvexMacTabStyle;
    pStyle->setParent(m_pTabBar);
    m_pTabBar->setStyle(pStyle);
    for (unsigned i = 0; i < cEnumeration.ItemCount(); ++i)
        m_pTabBar->addTab(QIcon(cEnumeration.Item(i)), QString());
    // Each item gets a fixed share of the width: 5 items make a bar of 300 by 28 pixels.
    m_pTabBar->setFixedSize(int(cEnumeration.ItemCount()) * s_iIconTabWidth, s_iIconTabHeight);
    pLayout->addWidget(m_pTabBar, 1);
    pLayout->addStretch();
    m_pValueLayout->addWidget(m_pTabContainer);
    // Connected only once the tabs exist: the first tab added to an empty bar becomes current and
    // emits currentChanged.
    connect(m_pTabBar, &QTabBar::currentChanged, this, &AttributeCombobox::OnActivate);
}

void AttributeCombobox::OnActivate(int iIndex)
{
    auto *pEnumeration = dynamic_cast<AttributeEnumeration *>(EditedAttribute());
    if (m_bUpdating || !Validate() || !pEnumeration || iIndex < 0)
        return;
    pEnumeration->SetValue(iIndex, 0);
}

} // namespace kalvex
