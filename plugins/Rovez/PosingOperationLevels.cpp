// The posing kinds that take the joint weights of a geometry's other levels away and bring
// them back, so that painting one level stays one undo step with what it removed.
#include "PosingOperation.h"

#include "Geometry.h"
#include "Kernel.h"
#include "PosingLookups.h"
#include "SubdivisionLevel.h"

namespace kalvex {

// Strips the joint weights from every level of a geometry but one and can put them back.
// DoRemoveLevelWeights checks that there is something to strip and runs the operation;
// RemoveLevelWeightsAndInvert moves the data into m_cSnapshot, and RestoreLevelWeightsAndInvert
// writes it back, each switching the type to the other. The geometry is kept as an identifier and
// looked up again on each run.
bool PosingOperation::DoRemoveLevelWeights(Mesh *pLevel, bool bGrouped)
{
    const auto *pSubdivision = dynamic_cast<const SubdivisionLevel *>(pLevel);
    const Geometry *pGeometry = pLevel ? pLevel->Geometry() : nullptr;
    Skeleton *pSkeleton = pLevel ? Skeleton::ByMesh(pLevel, false) : nullptr;
    if (!pSubdivision || !pGeometry || !pSkeleton)
        return false;
    bool bOthers = false;
    for (unsigned l = 0; l < pGeometry->LevelCount(); ++l)
        bOthers = bOthers || (pGeometry->Level(l) != pLevel && detail::LevelWeights(pGeometry->Level(l)));
    // Without weights on another level no operation is run, so no empty step arises.
    if (!bOthers)
        return false;
    PosingOperation cOperation;
    cOperation.m_sMeshID = pGeometry->StringID();
    // In this kind m_iJoint holds the index of the level that keeps its weights, not a joint.
    cOperation.m_iJoint = int32_t(pSubdivision->Index());
    return Run(cOperation, pSkeleton, typeRemoveLevelWeights, bGrouped);
}

bool PosingOperation::RemoveLevelWeightsAndInvert()
{
    Geometry *pGeometry = detail::SceneGeometry(m_sMeshID);
    if (!pGeometry)
        return false;
    MeshRecord cRecord;
    cRecord.m_sName = m_sMeshID;
    for (unsigned l = 0; l < pGeometry->LevelCount(); ++l)
    {
        SubdivisionLevel *pLevel = pGeometry->Level(l);
        MeshBoneData *pData = detail::LevelWeights(pLevel);
        if (!pData || int32_t(l) == m_iJoint)
            continue;
        // Copies the lists before the data object is detached and deleted.
        cRecord.m_aLevels.append({pData->m_aVertexData, pData->m_aColors, pData->m_aParentWeights, int32_t(l)});
        pLevel->RemoveChild(pData);
        delete pData;
        pLevel->ContentChanged();
    }
    m_cSnapshot.m_aMeshes = {cRecord};
    m_eType = typeRestoreLevelWeights;
    Kernel()->Redraw();
    return !cRecord.m_aLevels.isEmpty();
}

bool PosingOperation::RestoreLevelWeightsAndInvert(Skeleton &cSkeleton)
{
    Geometry *pGeometry = detail::SceneGeometry(m_sMeshID);
    if (!pGeometry || m_cSnapshot.m_aMeshes.isEmpty())
        return false;
    SkeletonReference *pReference = detail::ReferenceChild(*pGeometry);
    // A level that is gone or does not accept its record is logged, and the remaining ones are
    // still restored.
    for (const LevelRecord &cLevel : m_cSnapshot.m_aMeshes.first().m_aLevels)
        if (SubdivisionLevel *pLevel = cLevel.m_iLevel >= 0 ? pGeometry->Level(unsigned(cLevel.m_iLevel)) : nullptr;
            !pLevel || !detail::PutLevelWeights(*pLevel, cLevel, cSkeleton, pReference))
            Kernel()->Log(QStringLiteral("PosingOperation: level %1 of %2 has another vertex count; its joint weights are not restored\n")
                              .arg(cLevel.m_iLevel)
                              .arg(m_sMeshID));
    // The identifier and the kept level stay in the operation, which is all the next removal
    // needs.
    m_cSnapshot.m_aMeshes.clear();
    m_eType = typeRemoveLevelWeights;
    Kernel()->Redraw();
    return true;
}

} // namespace kalvex
