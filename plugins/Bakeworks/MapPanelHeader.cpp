/*
 * Assembles the header from nested Qt layouts: a vertical box stacks the title, the summary and a
 * grid, and the grid sets the picture above the column labels.
 */
#include "MapPanelHeader.h"

#include "ComponentUI.h"
#include "PanelLabels.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>

namespace kalvex::bakeworks {

// The frame is returned without a parent, so the caller has to place it in a widget or delete it;
// its labels go with it.
QFrame *MapPanelHeader(ComponentUI &cPanel, const QString &sTitle, const QString &sPicture, const QString &sMapLabel)
{
    auto *pHeader = new QFrame();
    pHeader->setContentsMargins(0, 0, 0, 0);
    auto *pLayout = new QVBoxLayout(pHeader);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(BoldLabel(sTitle));
    pLayout->addWidget(cPanel.SmallerLabel(ComponentUI::tr("Compare detailed and simple surfaces and extract the detail")));
    auto *pGrid = new QGridLayout();
    pGrid->setHorizontalSpacing(1);
    pGrid->setVerticalSpacing(1);
    pGrid->setContentsMargins(0, 0, 0, 0);
    auto *pPicture = new QLabel();
    pPicture->setPixmap(QPixmap(sPicture));
    pGrid->addWidget(pPicture, 0, 0, 1, 5);
    pGrid->addWidget(BoldLabel(ComponentUI::tr("Target Model")), 1, 0);
    pGrid->addWidget(BoldLabel(ComponentUI::tr("Source Model")), 1, 2);
    pGrid->addWidget(BoldLabel(sMapLabel), 1, 4);
    // Adding the grid to the frame's layout also makes the picture and the column labels children
    // of the frame.
    pLayout->addLayout(pGrid);
    return pHeader;
}

} // namespace kalvex::bakeworks
