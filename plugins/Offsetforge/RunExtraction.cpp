// The hand-over of the plate and the detailed copy to the map extraction.
#include "Offsetforge.h"

#include "Bakeworks/Bakeworks.h"
#include "Bakeworks/Component.h"
#include "ConstantTangentGenerator.h"
#include "Error.h"
#include "Kernel.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <memory>

namespace kalvex {

namespace {

/// Map sizes of the "resolution" items 0 to 4.
int MapSize(int iItem)
{
    // Item 0 gives 256 and item 4 gives 4096; a value outside the list is clamped to the nearer
    // end.
    return 256 << std::clamp(iItem, 0, 4);
}

} // namespace

void Offsetforge::RunExtraction()
{
    // pNode owns the extraction for the length of this function, so it is destroyed on return and
    // on either throw below.
    std::unique_ptr<Node> pNode(Bakeworks::CreateInstances(1));
    auto *pExtractor = dynamic_cast<Bakeworks *>(pNode.get());
    if (!pExtractor)
        throw new Error(QCoreApplication::translate("Offsetforge", "The map extraction is not available"),
                        Error::ecGeneral, "Offsetforge::RunExtraction", "plugins/Offsetforge/Offsetforge", __LINE__);
    pExtractor->SetTargetCount(1);
    pExtractor->SetTarget(0, m_pTarget);
    pExtractor->SetSourceCount(1);
    pExtractor->SetSource(0, m_pSource);
    const int iSize = MapSize(m_iResolution.Value());
    pExtractor->SetMapWidth(iSize);
    pExtractor->SetMapHeight(iSize);
    pExtractor->SetSmoothing(true, false);
    // The two vectors are those ProjectPlanarUVs left behind, so the plate must have been
    // projected before this point. Without the option the extraction keeps its own way of finding
    // tangents.
    if (m_bConstantTangent.Value())
    {
        const auto *pKernel = Kernel();
        pKernel->Log(QStringLiteral("tangent: %1, %2, %3\n").arg(m_vTangent.x).arg(m_vTangent.y).arg(m_vTangent.z));
        pKernel->Log(
            QStringLiteral("binormal: %1, %2, %3\n").arg(m_vBinormal.x).arg(m_vBinormal.y).arg(m_vBinormal.z));
        // The extraction owns the generator from here on.
        pExtractor->SetTangentGenerator(new ConstantTangentGenerator(m_vTangent, m_vBinormal));
    }
    // The component is looked up by its name, so this text has to match the extraction's own
    // spelling exactly.
    Component *pComponent = pExtractor->ComponentByName(QStringLiteral("Vector Displacement Map"));
    if (!pComponent)
        throw new Error(QCoreApplication::translate("Offsetforge", "The map extraction has no vector displacement map"),
                        Error::ecGeneral, "Offsetforge::RunExtraction", "plugins/Offsetforge/Offsetforge", __LINE__);
    pComponent->m_bEnabled.SetValue(true, 0);
    pComponent->SetAttributeValue(QStringLiteral("targetfilename"), m_sTargetFileName.Value());
    // Comes last because the meshes, map size, component and file name all have to be in place
    // when the run starts.
    pExtractor->Execute(false);
}

} // namespace kalvex
