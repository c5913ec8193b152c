#include "AttributePanel.h"

#include "Attribute.h"
#include "AttributeWidget.h"
#include "EventGate.h"
#include "Node.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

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
        if (!dynamic_cast<kalvex::EventGate *>(pAttribute))
            pGrid->addWidget(new QLabel(pAttribute->Name(), this), iRow, 0);
        pGrid->addWidget(pEditor, iRow, 1);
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
