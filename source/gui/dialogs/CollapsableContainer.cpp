#include "CollapsableContainer.h"

#include "Attribute.h"
#include "AttributeWidget.h"
#include "EventGate.h"
#include "Node.h"
#include "gui/dialogs/AttributeRowFactory.h"
#include "gui/dialogs/CollapsableFrame.h"

#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <vector>

namespace GUI {

namespace {

// The node's attributes as they were declared: the list keeps the newest first.
std::vector<kalvex::Attribute *> DeclaredAttributes(const kalvex::Node &cNode)
{
    std::vector<kalvex::Attribute *> aAttributes;
    aAttributes.reserve(cNode.AttributeCount());
    for (int i = int(cNode.AttributeCount()) - 1; i >= 0; --i)
        if (kalvex::Attribute *pAttribute = cNode.AttributeByIndex(i))
            aAttributes.push_back(pAttribute);
    return aAttributes;
}

bool IsShownIn(const kalvex::Attribute &cAttribute, const QString &sCategory)
{
    return cAttribute.Category() == sCategory && cAttribute.Visible() &&
           cAttribute.Name() != QLatin1String("eventgate") && cAttribute.Name() != QLatin1String("THIS");
}

// The name without the leading character that marks it ("<" or "!").
QString ShownName(const kalvex::Attribute &cAttribute)
{
    const QString &sName = cAttribute.Name();
    return sName.startsWith(QLatin1Char('<')) || sName.startsWith(QLatin1Char('!')) ? sName.mid(1) : sName;
}

} // namespace

CollapsableContainer::CollapsableContainer(QWidget *pParent, bool bLayoutFlag)
    : QFrame(pParent), m_pLayout(new QVBoxLayout(this)), m_bLayoutFlag(bLayoutFlag)
{
    m_pLayout->setAlignment(Qt::AlignTop);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    m_pLayout->setSizeConstraint(QLayout::SetNoConstraint);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

CollapsableContainer::~CollapsableContainer() = default;

void CollapsableContainer::SetNode(kalvex::Node *pNode)
{
    for (CollapsableFrame *pFrame : m_aFrames)
        delete pFrame;
    m_aFrames.Clear();
    if (!pNode)
        return;

    QStringList aCategories;
    for (const kalvex::Attribute *pAttribute : DeclaredAttributes(*pNode))
    {
        const QString &sCategory = pAttribute->Category();
        if (!sCategory.isEmpty() && !sCategory.startsWith(QLatin1Char('#')) && !aCategories.contains(sCategory))
            aCategories.append(sCategory);
    }
    AddCategory(*pNode, QStringLiteral("#top"));
    AddCategory(*pNode, QString());
    for (const QString &sCategory : std::as_const(aCategories))
        AddCategory(*pNode, sCategory);
    AddCategory(*pNode, QStringLiteral("#bottom"));
}

void CollapsableContainer::AddCategory(kalvex::Node &cNode, const QString &sCategory)
{
    // Equal indexes keep the declared order, so a panel never reshuffles between runs.
    std::vector<kalvex::Attribute *> aAttributes = DeclaredAttributes(cNode);
    std::stable_sort(aAttributes.begin(), aAttributes.end(),
                     [](const kalvex::Attribute *pA, const kalvex::Attribute *pB) { return pA->Index() < pB->Index(); });
    CollapsableFrame *pFrame = nullptr;
    for (kalvex::Attribute *pAttribute : aAttributes)
    {
        if (!IsShownIn(*pAttribute, sCategory))
            continue;
        if (!pFrame)
            pFrame = AddFrame(sCategory, !sCategory.isEmpty() && !sCategory.startsWith(QLatin1Char('#')));
        kalvex::AttributeWidget *pRow = CreateAttributeRow(*pAttribute, pFrame->Content(), m_iFieldWidth - 16);
        if (!pRow)
            continue;
        // A row that lays itself out without its name gets the name beside it; a gate's
        // button carries its name.
        if (!pRow->NameLabel().parentWidget() && !dynamic_cast<kalvex::EventGate *>(pAttribute))
            pFrame->AddLabeledWidget(pRow, ShownName(*pAttribute));
        else
            pFrame->AddWidget(pRow);
        pRow->ChangeWidth(m_iLabelWidth + m_iFieldWidth, m_bLayoutFlag);
        if (pAttribute->Separator())
            pFrame->AddSeparator();
    }
}

CollapsableFrame *CollapsableContainer::AddFrame(const QString &sTitle, bool bCollapsable)
{
    auto *pFrame = new CollapsableFrame(this, sTitle, QString(), 1, m_bLayoutFlag, true);
    pFrame->SetWidths(m_iLabelWidth, m_iFieldWidth);
    m_pLayout->addWidget(pFrame);
    if (!bCollapsable)
    {
        // "#top", "#bottom" and the uncategorised rows are always open and have no header.
        pFrame->OnToggle();
        pFrame->SetHeaderVisible(false);
    }
    m_aFrames.Add(pFrame);
    return pFrame;
}

void CollapsableContainer::AddLabeledWidget(kalvex::AttributeWidget *pWidget, const QString &sText)
{
    if (m_aFrames.ItemCount() > 0)
        m_aFrames.LastItem()->AddLabeledWidget(pWidget, sText);
}

int CollapsableContainer::AttributeY(const kalvex::Attribute *pAttribute) const
{
    for (const CollapsableFrame *pFrame : m_aFrames)
        if (const int iY = pFrame->AttributeY(pAttribute); iY != -1)
            return iY + pFrame->y();
    return -1;
}

QSize CollapsableContainer::sizeHint() const
{
    // The rectangle bounding the sections as the column lays them out: their geometry before
    // the first layout pass says nothing yet.
    return m_pLayout->sizeHint();
}

} // namespace GUI
