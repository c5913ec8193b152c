/*
 * Builds the option widgets and ties two combo boxes to the data they edit. `Initialize` creates
 * them, and the combo indexes double as stored values: the coordinate space is stored as its
 * index, the preset as its index plus one. The preset goes both ways, read by `UpdateValues` and
 * written by `OnPresetChanged`, both through `PresetAttribute`. Until `Initialize` has run,
 * `m_pPreset` is null and `UpdateValues` leaves it out.
 */
#include "NormalMapUI.h"

#include "Info.h"
#include "MapPanelHeader.h"
#include "NormalMap.h"
#include "PanelLabels.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>

using namespace kalvex;

NormalMapUI::NormalMapUI(NormalMap *pComponent) : ComponentUI(pComponent), m_pNormalMap(pComponent)
{
}

NormalMapUI::~NormalMapUI() = default;

void NormalMapUI::Initialize()
{
    m_pRoot = new QWidget();
    auto *pRootLayout = new QVBoxLayout(m_pRoot);
    pRootLayout->setContentsMargins(0, 0, 0, 0);
    pRootLayout->addWidget(bakeworks::MapPanelHeader(*this, tr("Normal Map Extraction"),
                                                     QStringLiteral("Icons/NormalMapHelp.png"), tr("Normal Map")));

    auto *pGroup = new QGroupBox(tr("Extraction Options"));
    auto *pLayout = new QVBoxLayout(pGroup);
    pLayout->addWidget(CreateTargetWidget(true, true, true, true));
    pLayout->addWidget(CreateSourceWidget(true));
    pLayout->addWidget(bakeworks::HorizontalLine());
    pLayout->addWidget(CreateLocatorWidget());
    // The layout section is optional: a null result adds nothing.
    if (QWidget *pLayoutSection = CreateLayoutWidget())
        pLayout->addWidget(pLayoutSection);
    pLayout->addWidget(bakeworks::HorizontalLine());

    auto *pOptions = new QWidget();
    auto *pGrid = new QGridLayout(pOptions);
    pGrid->setHorizontalSpacing(2);
    pGrid->setVerticalSpacing(3);
    pGrid->setContentsMargins(0, 0, 0, 0);
    pGrid->setColumnMinimumWidth(0, 140);
    pGrid->addWidget(bakeworks::BoldLabel(tr("Normal Map Output")), 0, 0, 1, 2);

    pGrid->addWidget(new QLabel(tr("Compatibility:")), 1, 0, Qt::AlignRight);
    m_pPreset = new QComboBox();
    m_pPreset->setObjectName(QStringLiteral("Preset"));
    m_pPreset->setToolTip(tr("<body>Make the normal map calculation match that of the target system.</body>"));
    // The order of the entries matters: index 1 is stored as preset 2, the value
    // `NormalMap::FlipsBinormal` tests for.
    m_pPreset->addItem(tr("Tavrin/Lumaform"));
    m_pPreset->addItem(tr("Quadrel"));
    // Connected after the entries are added, because the first `addItem` moves the current index
    // from -1 to 0 and would make the slot overwrite the stored preset with 1.
    connect(m_pPreset, qOverload<int>(&QComboBox::currentIndexChanged), this, &NormalMapUI::OnPresetChanged);
    pGrid->addWidget(m_pPreset, 1, 1, Qt::AlignLeft);

    pGrid->addWidget(new QLabel(tr("Coordinate Space:")), 2, 0, Qt::AlignRight);
    auto *pSpace = new QComboBox();
    pSpace->setObjectName(QStringLiteral("Normal Map Space"));
    // The entries follow the cases of `NormalMap::ProcessSurfacePoint`: 0 object, 1 tangent, 2
    // world. Reordering them would change what a stored value means.
    pSpace->addItem(tr("Object Space"));
    pSpace->addItem(tr("Tangent"));
    pSpace->addItem(tr("World Space"));
    pSpace->setToolTip(tr("<body>For most uses, leave this set to Tangent Space.\nCertain game engines or other "
                          "deployment platforms may require the normal map to becalculated in Object Space or World "
                          "Space. Check with your technical staff if you are unsure. </body>"));
    // Set before the connection below, so showing the stored space does not call `OnSpaceChanged`.
    if (m_pNormalMap)
        pSpace->setCurrentIndex(m_pNormalMap->m_iCoordinateSpace);
    connect(pSpace, qOverload<int>(&QComboBox::currentIndexChanged), this, &NormalMapUI::OnSpaceChanged);
    pGrid->addWidget(pSpace, 2, 1, Qt::AlignLeft);
    pLayout->addWidget(pOptions);
    pLayout->addWidget(CreateOutputWidget());
    pRootLayout->addWidget(pGroup);
}

Attribute *NormalMapUI::PresetAttribute() const
{
    // Gives null if the extraction is not an `Info`. The attribute is looked up afresh at each
    // call rather than kept, so a generator replaced in the meantime is picked up.
    auto *pInfo = m_pNormalMap ? dynamic_cast<Info *>(m_pNormalMap->m_pExtraction) : nullptr;
    TangentGenerator *pGenerator = pInfo ? pInfo->m_pTangentGenerator.Value() : nullptr;
    return pGenerator ? pGenerator->AttributeByID(QStringLiteral("Preset")) : nullptr;
}

void NormalMapUI::UpdateValues()
{
    ComponentUI::UpdateValues();
    if (const Attribute *pPreset = PresetAttribute(); pPreset && m_pPreset)
    {
        // Showing the stored preset does not write it back.
        const QSignalBlocker cQuiet(m_pPreset);
        // A stored 2 selects index 1; a stored 0, or text that is no number, gives -1, which
        // leaves the combo without a selection.
        m_pPreset->setCurrentIndex(pPreset->AsString().toInt() - 1);
    }
}

void NormalMapUI::OnSpaceChanged(int index)
{
    if (m_pNormalMap)
        m_pNormalMap->m_iCoordinateSpace = index;
}

void NormalMapUI::OnPresetChanged(int index)
{
    if (Attribute *pPreset = PresetAttribute())
    {
        // The reverse of the shift in `UpdateValues`: index 0 is stored as "1".
        pPreset->SetFromString(QString::number(index + 1), Attribute::tfSilent);
        // The owner is told explicitly after the silent set; an attribute without an owner is
        // changed with no event.
        if (Node *pGenerator = pPreset->Owner())
            pGenerator->OnNodeEvent(*pPreset, etValueChanged);
    }
}
