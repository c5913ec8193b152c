/*
 * Builds the option panel from the sections ComponentUI supplies, plus editors bound directly to
 * the component's channel and layer index attributes. Initialize creates the whole widget tree,
 * and RootWidget returns null until it has run. The mask index gets no editor here; it is set
 * through its attribute, as the layer transfer does.
 */
#include "Tintcarry/TintcarryUI.h"

#include "Tintcarry/TintcarryComponent.h"

#include "Bakeworks/MapPanelHeader.h"
#include "Bakeworks/PanelLabels.h"

#include "AttributeWidget.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGroupBox>

namespace kalvex {

TintcarryUI::TintcarryUI(Tintcarry *pComponent) : ComponentUI(pComponent), m_pTintcarry(pComponent)
{
}

TintcarryUI::~TintcarryUI() = default;

void TintcarryUI::Initialize()
{
    // Created without a parent; the widgets added to the layouts below become its descendants once
    // the group joins the root layout.
    m_pRoot = new QWidget();
    auto *pRootLayout = new QVBoxLayout(m_pRoot);
    pRootLayout->setContentsMargins(0, 0, 0, 0);
    pRootLayout->addWidget(bakeworks::MapPanelHeader(*this, QCoreApplication::translate("TintcarryUI", "Tint Carry"),
                                                     QStringLiteral("Icons/NormalMapHelp.png"), tr("Normal Map")));
    auto *pGroup = new QGroupBox(tr("Extraction Options"));
    auto *pLayout = new QVBoxLayout(pGroup);
    pLayout->addWidget(CreateTargetWidget(true, true, true, true));
    pLayout->addWidget(CreateSourceWidget(true));
    pLayout->addWidget(bakeworks::HorizontalLine());
    pLayout->addWidget(CreateLocatorWidget());
    // The layout section is optional: a null result leaves it out and the remaining sections move
    // up.
    if (QWidget *pLayoutSection = CreateLayoutWidget())
        pLayout->addWidget(pLayoutSection);
    pLayout->addWidget(bakeworks::HorizontalLine());
    auto *pParameters = new QWidget();
    auto *pParameterLayout = new QVBoxLayout(pParameters);
    pParameterLayout->setContentsMargins(0, 0, 0, 0);
    pParameterLayout->addWidget(bakeworks::BoldLabel(tr("Tint Carry Parameters")));
    // The two attributes have different types, so both are cast to their common base to share one
    // loop. An attribute that yields no editor is passed over.
    if (m_pTintcarry)
        for (Attribute *pSetting : {static_cast<Attribute *>(&m_pTintcarry->m_iChannel),
                                    static_cast<Attribute *>(&m_pTintcarry->m_iLayerIndex)})
            if (QWidget *pEditor = pSetting->CreateEditorWidget(nullptr, 50))
                pParameterLayout->addWidget(pEditor);
    pLayout->addWidget(pParameters);
    pLayout->addWidget(CreateOutputWidget());
    pRootLayout->addWidget(pGroup);
}

} // namespace kalvex
