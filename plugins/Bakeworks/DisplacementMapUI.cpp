/*
 * Builds the option panel in one of two forms, chosen by the flag given to the constructor.
 * Initialize stacks the header, the target and source sections, the optional locator and layout
 * sections, one option editor and the output section under a single root widget. RootWidget
 * returns null until Initialize has run.
 */
#include "DisplacementMapUI.h"

#include "Bakeworks.h"
#include "DisplacementMap.h"
#include "MapPanelHeader.h"
#include "PanelLabels.h"
#include "RayCaster.h"

#include "AttributeWidget.h"
#include "Kernel.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGroupBox>

using namespace kalvex;

DisplacementMapUI::DisplacementMapUI(DisplacementMap *pComponent, bool bVector)
    : ComponentUI(pComponent), m_pMap(pComponent), m_bVector(bVector)
{
}

DisplacementMapUI::~DisplacementMapUI() = default;

void DisplacementMapUI::Initialize()
{
    const QString sTitle = m_bVector ? tr("Vector Displacement Map") : tr("Displacement Map");
    m_pRoot = new QWidget();
    auto *pRootLayout = new QVBoxLayout(m_pRoot);
    pRootLayout->setContentsMargins(0, 0, 0, 0);
    pRootLayout->addWidget(bakeworks::MapPanelHeader(
        *this, tr("%1 Extraction").arg(sTitle),
        m_bVector ? QStringLiteral("Icons/VectorMapHelp.png") : QStringLiteral("Icons/DisplacementMapHelp.png"),
        m_bVector ? tr("Vector Disp. Map") : tr("Displacement Map")));

    auto *pGroup = new QGroupBox(tr("Extraction Options"));
    auto *pLayout = new QVBoxLayout(pGroup);
    pLayout->addWidget(CreateTargetWidget(true, true, true, true));
    pLayout->addWidget(CreateSourceWidget(true));
    if (!m_bVector || Kernel()->IsTestModeOn())
    {
        pLayout->addWidget(bakeworks::HorizontalLine());
        pLayout->addWidget(CreateLocatorWidget());
    }
    // The layout section is optional: a null result adds nothing to the panel.
    if (QWidget *pLayoutSection = CreateLayoutWidget())
        pLayout->addWidget(pLayoutSection);
    pLayout->addWidget(bakeworks::HorizontalLine());
    pLayout->addWidget(bakeworks::BoldLabel(tr("%1 Options").arg(sTitle)));
    if (m_pMap)
    {
        Bakeworks *pOperation = Operation();
        // Without an operation, or with a locator other than the ray caster, the option is made
        // constant. This happens before the editor is created from it below.
        m_pMap->m_bNormalizeToSearchDistance.SetConst(!(pOperation && dynamic_cast<RayCaster *>(pOperation->GetLocator())));
        // The two options have different attribute types, so both are cast to the common base to
        // let one conditional expression choose between them.
        Attribute &cOption = m_bVector ? static_cast<Attribute &>(m_pMap->m_iSpace)
                                       : static_cast<Attribute &>(m_pMap->m_bNormalizeToSearchDistance);
        if (QWidget *pEditor = cOption.CreateEditorWidget(nullptr, 50))
            pLayout->addWidget(pEditor);
    }
    pLayout->addWidget(CreateOutputWidget());
    pRootLayout->addWidget(pGroup);
}
