/*
 * Builds the option panel of the paint layer transfer by stacking a header, the common target,
 * source and locator widgets and the component's own attribute editors into one root widget.
 * `Initialize` does all the building, and `RootWidget` returns null until it has run. The editors
 * are created by the attributes themselves, which ties each one to a field of the
 * `MultiLayersTransfer` component.
 */
#include "Tintcarry/MultiLayersTransferUI.h"

#include "Tintcarry/MultiLayersTransfer.h"

#include "Bakeworks/PanelLabels.h"

#include "AttributeWidget.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>

namespace kalvex {

MultiLayersTransferUI::MultiLayersTransferUI(MultiLayersTransfer *pComponent)
    : ComponentUI(pComponent), m_pTransfer(pComponent)
{
}

MultiLayersTransferUI::~MultiLayersTransferUI() = default;

void MultiLayersTransferUI::AddAttributeEditor(Attribute &cAttribute, QBoxLayout *pLayout)
{
    // An attribute that offers no editor leaves no gap. The editor is created without a parent;
    // adding it to the layout hands it to the widget that carries the layout.
    if (QWidget *pEditor = cAttribute.CreateEditorWidget(nullptr, s_iEditorWidth))
    {
        pEditor->setFixedWidth(s_iEditorWidth);
        pLayout->addWidget(pEditor);
    }
}

void MultiLayersTransferUI::Initialize()
{
    // The root is created without a parent, while everything below it is adopted through the
    // layouts.
    m_pRoot = new QWidget();
    auto *pRootLayout = new QVBoxLayout(m_pRoot);
    pRootLayout->setContentsMargins(0, 0, 0, 0);

    auto *pHeader = new QFrame();
    pHeader->setContentsMargins(0, 0, 0, 0);
    auto *pHeaderLayout = new QVBoxLayout(pHeader);
    pHeaderLayout->setContentsMargins(0, 0, 0, 0);
    pHeaderLayout->addWidget(bakeworks::BoldLabel(QObject::tr("Transfer Paint Layers")));
    pHeaderLayout->addWidget(SmallerLabel(QObject::tr("Transfer paint layers from one model to another")));
    auto *pGrid = new QGridLayout();
    pGrid->setHorizontalSpacing(1);
    pGrid->setVerticalSpacing(1);
    pGrid->setContentsMargins(0, 0, 0, 0);
    const QString sPicture = QStringLiteral("Icons/transferPaintLayersHelp.png");
    auto *pPicture = new QLabel();
    pPicture->setObjectName(sPicture);
    // The path is relative, and if the picture cannot be loaded the pixmap is null and the label
    // stays blank.
    pPicture->setPixmap(QPixmap(sPicture));
    pGrid->addWidget(pPicture, 0, 0, 1, 5);
    pHeaderLayout->addLayout(pGrid);
    pRootLayout->addWidget(pHeader);

    auto *pGroup = new QGroupBox();
    auto *pLayout = new QVBoxLayout(pGroup);
    pLayout->addWidget(CreateTargetWidget(true, true, false, false));
    pLayout->addWidget(CreateSourceWidget(true));
    pLayout->addWidget(bakeworks::HorizontalLine());
    pLayout->addWidget(CreateLocatorWidget());
    pLayout->addWidget(bakeworks::HorizontalLine());
    pLayout->addWidget(bakeworks::BoldLabel(tr("Image Properties")));
    // This layout takes its place under the heading now and is filled further down, so the editors
    // appear between the heading and the next line.
    auto *pImage = new QVBoxLayout();
    pImage->setContentsMargins(0, 0, 0, 0);
    pImage->setSpacing(2);
    pLayout->addLayout(pImage);
    pLayout->addWidget(bakeworks::HorizontalLine());
    pLayout->addWidget(bakeworks::BoldLabel(tr("Transfer Paint Layer Properties")));
    auto *pLayers = new QVBoxLayout();
    pLayers->setContentsMargins(0, 0, 0, 0);
    pLayers->setSpacing(2);
    pLayout->addLayout(pLayers);
    // Takes up spare height, so the rows stay together at the top when the panel is taller than
    // its contents.
    pLayout->addStretch();
    // Without a component the headings are still shown, just with no editors beneath them.
    if (m_pTransfer)
    {
        AddAttributeEditor(m_pTransfer->m_iMapResolution, pImage);
        AddAttributeEditor(m_pTransfer->m_iAntialiasing, pImage);
        AddAttributeEditor(m_pTransfer->m_iTransferSourceLayers, pLayers);
        AddAttributeEditor(m_pTransfer->m_iTargetLayers, pLayers);
    }
    pRootLayout->addWidget(pGroup);
}

} // namespace kalvex
