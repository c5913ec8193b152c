#include "AttributePanel.h"

#include "Attribute.h"
#include "AttributeWidget.h"
#include "Node.h"

#include <QtWidgets/QGridLayout>

namespace GUI {

AttributePanel::AttributePanel(QWidget *pParent, kalvex::Node &cNode) : QWidget(pParent)
{
    auto *pGrid = new QGridLayout(this);
    pGrid->setContentsMargins(10, 10, 10, 10);
    int iRow = 0;
    // Index 0 is the newest attribute: the declaration order runs from the end.
    for (int i = int(cNode.AttributeCount()) - 1; i >= 0; --i)
    {
        kalvex::Attribute *pAttribute = cNode.AttributeByIndex(i);
        if (!pAttribute || !IsShown(*pAttribute))
            continue;
        kalvex::AttributeWidget *pEditor = pAttribute->CreateEditorWidget(this, 0);
        if (!pEditor)
            continue;
        // The row names its attribute itself (an event gate on its button).
        pGrid->addWidget(pEditor, iRow, 0);
        ++iRow;
    }
    pGrid->setRowStretch(iRow, 1);
    adjustSize();
}

AttributePanel::~AttributePanel() = default;

bool AttributePanel::IsShown(const kalvex::Attribute &cAttribute)
{
    if (!cAttribute.Visible() || cAttribute.Type() == kalvex::Attribute::atWatch || cAttribute.Name() == QLatin1String("THIS"))
        return false;
    const QString &sCategory = cAttribute.Category();
    return !sCategory.startsWith(QLatin1Char('#')) || sCategory == QLatin1String("#top") ||
           sCategory == QLatin1String("#bottom");
}

} // namespace GUI
