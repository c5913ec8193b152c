/*
 * Carries out an import as a detail transfer followed by a geometry replacement. The constructor
 * loads the remembered settings, and a change of the gate attribute starts Run. Only if the
 * transfer ran does the event handler swap the source for the target. Finish copies name and
 * material to the target and writes the settings back for the next import.
 */
#include "TopologyImporter.h"

#include "BakeworksPreferences.h"

#include "Kernel.h"
#include "ReplaceGeometryOperation.h"

#include <QtCore/QCoreApplication>

#include <memory>

namespace kalvex {

namespace {

// A preference that does not exist is skipped, so nothing is remembered for it.
template <class Handle, class Value>
void Remember(std::optional<Handle> &cPreference, Value tValue)
{
    if (cPreference)
        cPreference->m_pAttribute->SetValue(tValue, Attribute::tfSilent);
}

} // namespace

TopologyImporter::TopologyImporter()
{
    m_pSource.SetVisible(false);
    m_iSourceLevel.SetVisible(false);
    m_pTarget.SetVisible(false);
    m_pSourceMesh.SetVisible(false);
    m_eTransferDetails.SetName(QStringLiteral("Import"));
    using P = BakeworksPreferences;
    // Each setting keeps its own default when its preference is missing.
    if (P::s_cApplyToSculptLayer)
        m_bTransferBaseAsSculptLayer.SetValue(*P::s_cApplyToSculptLayer, 0);
    if (P::s_cTransferJointWeights)
        m_bTransferJointWeights.SetValue(*P::s_cTransferJointWeights, 0);
    if (P::s_cTransferSculptLayers)
        m_bTransferSculptLayers.SetValue(*P::s_cTransferSculptLayers, 0);
    if (P::s_cSelectDirtyRegions)
        m_bSelectMissedRegions.SetValue(*P::s_cSelectDirtyRegions, 0);
    if (P::s_cSearchDistance)
        m_fSearchDistance.SetValue(*P::s_cSearchDistance, Attribute::tfSilent);
    SetName(QString());
}

void TopologyImporter::Finish()
{
    AttributeTransfer::Finish();
    Geometry *pSource = m_pSource.Value();
    // Name and material need both meshes, but the settings below are remembered even if one is
    // null.
    if (Geometry *pTarget = m_pTarget.Value(); pSource && pTarget)
    {
        pTarget->SetName(pSource->Name());
        pTarget->SetMaterial(pSource->Material());
    }
    using P = BakeworksPreferences;
    Remember(P::s_cApplyToSculptLayer, m_bTransferBaseAsSculptLayer.Value());
    Remember(P::s_cTransferJointWeights, m_bTransferJointWeights.Value());
    Remember(P::s_cTransferSculptLayers, m_bTransferSculptLayers.Value());
    Remember(P::s_cSelectDirtyRegions, m_bSelectMissedRegions.Value());
    Remember(P::s_cSearchDistance, m_fSearchDistance.Value());
}

void TopologyImporter::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (eType != etValueChanged || &cAttribute != &m_eTransferDetails)
        return;
    Run();
    // The result is only meaningful after Run, and it decides whether the source may be replaced.
    if (!TransferRan())
    {
        // Replacing now would drop the sculpted object for a mesh without its detail.
        Kernel()->SetStatus(Kernel::stWarning,
                            QCoreApplication::translate("AttributeTransfer", "Import cancelled: the model was not replaced"));
        return;
    }
    // The unique_ptr keeps ownership throughout, so the instance is destroyed on leaving this
    // method, also when the cast fails and no replacement is made.
    std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(ReplaceGeometryOperation::StaticClass()));
    if (auto *pReplace = dynamic_cast<ReplaceGeometryOperation *>(pNode.get()))
    {
        pReplace->SetGeometries(m_pSource.Value(), m_pTarget.Value());
        Kernel()->DoOperation(pReplace, false);
    }
    Kernel()->RefreshUI();
}

} // namespace kalvex
