/*
 * Builds the settings panel of the ambient occlusion component: a header above one group box that
 * stacks the shared widgets, the component's own attribute editors and the output widget. The
 * constructor only stores the component; Initialize creates the widgets and reads the attributes
 * through m_pOcclusion.
 */
#include "Occlusionbaker/AOBakerUI.h"

#include "Occlusionbaker/AOBakerComponent.h"

#include "Bakeworks/MapPanelHeader.h"
#include "Bakeworks/PanelLabels.h"

#include "AttributeWidget.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGroupBox>

namespace kalvex {

AOBakerUI::AOBakerUI(AOBakerComponent *pComponent) : ComponentUI(pComponent), m_pOcclusion(pComponent)
{
}

AOBakerUI::~AOBakerUI() = default;

void AOBakerUI::Initialize()
{
    // Texts are looked up under the context "AOBakerUI", which translations must use too; Qt
    // returns the source text where none is found.
    auto Text = [](const char *pText) { return QCoreApplication::translate("AOBakerUI", pText); };
    m_pRoot = new QWidget();
    auto *pRootLayout = new QVBoxLayout(m_pRoot);
    pRootLayout->setContentsMargins(0, 0, 0, 0);
    pRootLayout->addWidget(bakeworks::MapPanelHeader(*this, Text("Ambient Occlusion Extraction"), QString(),
                                                     Text("Occlusion Map")));
    auto *pGroup = new QGroupBox(Text("Extraction Options"));
    auto *pLayout = new QVBoxLayout(pGroup);
    pLayout->addWidget(CreateTargetWidget(true, true, true, true));
    pLayout->addWidget(CreateSourceWidget(true));
    pLayout->addWidget(bakeworks::HorizontalLine());
    pLayout->addWidget(CreateLocatorWidget());
    // The layout section is optional: a null answer adds nothing.
    if (QWidget *pLayoutSection = CreateLayoutWidget())
        pLayout->addWidget(pLayoutSection);
    pLayout->addWidget(bakeworks::HorizontalLine());
    pLayout->addWidget(bakeworks::BoldLabel(Text("Ambient Occlusion Options")));
    // The list's order is the order on the panel. The casts give the entries one pointer type,
    // without which the braced list could not be deduced. The two resolutions, Use As Diffuse and
    // the file name get no editor from this loop.
    if (m_pOcclusion)
        for (Attribute *pSetting : {static_cast<Attribute *>(&m_pOcclusion->m_iQuality),
                                    static_cast<Attribute *>(&m_pOcclusion->m_fDarkness),
                                    static_cast<Attribute *>(&m_pOcclusion->m_fContrast),
                                    static_cast<Attribute *>(&m_pOcclusion->m_fTolerance),
                                    static_cast<Attribute *>(&m_pOcclusion->m_bSkipBackLights),
                                    static_cast<Attribute *>(&m_pOcclusion->m_bCustomDepth)})
            if (QWidget *pEditor = pSetting->CreateEditorWidget(nullptr, 50))
                pLayout->addWidget(pEditor);
    pLayout->addWidget(CreateOutputWidget());
    // Adding the group to the root's layout makes the root its parent, so the whole tree goes when
    // m_pRoot is deleted.
    pRootLayout->addWidget(pGroup);
}

} // namespace kalvex
