// Making a live pose permanent: the blend per vertex, and the levels above and below.
#include "Skeleton.h"

#include "Geometry.h"
#include "Kernel.h"
#include "LayerAdjuster.h"
#include "LayerMeshData.h"
#include "MeshBoneData.h"
#include "MeshRenderer.h"
#include "SkeletonBlend.h"
#include "SkeletonReference.h"
#include "SubdivisionLevel.h"

#include <algorithm>

namespace kalvex {

namespace {

// Null for a null mesh, a mesh without geometry or a geometry without reference, so callers need a
// single test.
SkeletonReference *ReferenceOf(const Mesh *pMesh)
{
    const Geometry *pGeometry = pMesh ? pMesh->Geometry() : nullptr;
    return pGeometry ? dynamic_cast<SkeletonReference *>(pGeometry->ChildByClass(SkeletonReference::StaticClass(), 0u))
                     : nullptr;
}

MeshBoneData *WeightsOf(const Mesh *pMesh, bool bCreate)
{
    return dynamic_cast<MeshBoneData *>(pMesh->ChildByClass(MeshBoneData::StaticClass(), bCreate));
}

/// Carries a vertex from the geometry's space into the skeleton's, blends, and carries it back.
class MeshSpaceBlend
{
public:
    // Members are initialised in the order of their declaration, so m_bSameSpace has to stay
    // declared after the two matrices it reads. The blend is a snapshot: joints changed after
    // construction do not affect it.
    MeshSpaceBlend(const Skeleton &cSkeleton, const SkeletonReference &cReference)
        : m_cBlend(cSkeleton), m_cToSkeleton(cReference.m_mMeshToSkeleton), m_cToMesh(cReference.m_mSkeletonToMesh),
          m_bSameSpace(m_cToSkeleton.IsIdentity() && m_cToMesh.IsIdentity())
    {
    }
    /// The identity exactly where the blend is: the two matrices are each other's inverse, and
    /// carrying a vertex there and back would only add rounding to a vertex the pose leaves.
    Matrix At(const MeshBoneData::VertexData &cRecord) const
    {
        const Matrix cBlend = m_cBlend.Blend(cRecord.m_aBones, cRecord.m_aWeights);
        // The product applies from left to right: into the skeleton's space, the blend, then back
        // to the mesh.
        return m_bSameSpace || cBlend.IsIdentity() ? cBlend : m_cToSkeleton * cBlend * m_cToMesh;
    }

private:
    detail::PaletteBlend m_cBlend;
    Matrix m_cToSkeleton;
    Matrix m_cToMesh;
    bool m_bSameSpace; ///< the skeleton is placed like the geometry
};

// Compares exactly, without tolerance, so even the smallest move counts. The negated form also
// reports a NaN coordinate as different.
bool Differs(const Vector &a, const Vector &b)
{
    return !(a.x == b.x && a.y == b.y && a.z == b.z);
}

} // namespace

bool Skeleton::IsDirty() const
{
    return std::any_of(m_aBones.begin(), m_aBones.end(),
                       [](const kalvex::Bone *pBone) { return pBone && !pBone->Transformation().IsIdentity(); });
}

bool Skeleton::IsPosed() const
{
    // Slot 0 is the skeleton itself and is skipped; the minimum keeps the start within an empty
    // table. The mode is tested, not the matrix, so a joint whose live transformation is the
    // identity still counts as posed.
    return std::any_of(m_aBones.begin() + std::min<qsizetype>(1, m_aBones.size()), m_aBones.end(),
                       [](const kalvex::Bone *pBone) { return pBone && pBone->m_iTransformationMode != tmNone; });
}

void Skeleton::SetNormalization(bool bNormalize)
{
    m_bNormalizeWeights = bNormalize;
    for (const Geometry *pGeometry : std::as_const(m_aSkeletonGeometries))
        if (pGeometry)
            MarkWeightsChanged(*pGeometry);
    Kernel()->Redraw();
}

// Blends from the joints' live transformations but leaves the joints as they are, so a second call
// before they are finalised would apply the same pose again.
void Skeleton::FinalizeMesh(Mesh *pMesh)
{
    const SkeletonReference *pReference = ReferenceOf(pMesh);
    MeshBoneData *pData = pReference ? WeightsOf(pMesh, false) : nullptr;
    if (!pData)
        return;
    QVector<MeshRenderer *> aRenderers;
    for (unsigned i = 0; auto *pRenderer = dynamic_cast<MeshRenderer *>(pMesh->ChildByClass(MeshRenderer::StaticClass(), i)); ++i)
        aRenderers.append(pRenderer);
    LayerMeshData *pActiveLayer = pMesh->ActiveLayer();
    auto *pLevel = dynamic_cast<SubdivisionLevel *>(pMesh);
    const LayerAdjuster cAdjuster(pLevel);
    const MeshSpaceBlend cBlend(*this, *pReference);
    // Read before IncreaseCollectionID below, so that every vertex moved here carries the same
    // stamp, the ID in force before the increase.
    const uint32_t iStamp = pMesh->CollectionID();

    const unsigned n = std::min(pMesh->VertexCount(), pData->VertexCount());
    for (unsigned v = 0; v < n; ++v)
    {
        const Matrix T = cBlend.At(pData->m_aVertexData.at(v));
        const Vector p = pMesh->VertexPosition(v);
        const Vector q = T.Transform(p, 1.0f);
        // Comes before the test for movement because a vertex can stay in place while its
        // surroundings turn: one lying on the axis of a rotation has p equal to q, yet its layer
        // offsets must still turn.
        if (!pActiveLayer && !cAdjuster.IsEmpty())
            cAdjuster.TransformVertex(v, T);
        if (!Differs(p, q))
            continue;
        for (MeshRenderer *pRenderer : std::as_const(aRenderers))
            pRenderer->OnVertexPositionChange(v, 0);
        pMesh->SetVertexStrokeID(v, iStamp);
        if (!pActiveLayer)
        {
            pMesh->SetVertexPosition(v, q);
            continue;
        }
        // The pose lands in the active layer: its offset is cleared, then made to reach q.
        const unsigned k = pActiveLayer->LayerVertexIndex(v, true);
        pActiveLayer->SetVertexDelta(k, v, Vector(), true);
        // VertexPosition now gives the position without this layer, so the difference is the
        // layer's whole new offset. On one axis: the surface without the layer at 2, old offset 1
        // and q = 5 give 5 - 2 = 3; using the old position 3 would give only 2 and end at 4.
        pActiveLayer->SetVertexDelta(k, v, q - pMesh->VertexPosition(v), true);
    }
    pMesh->RecalculateNormals(false);
    pMesh->IncreaseCollectionID();
    pMesh->ContentChanged();
    if (pActiveLayer)
        pActiveLayer->FinishChanges();
    else if (pLevel)
    {
        FinalizeLowerLevels(pLevel);
        FinalizeHigherLevels(pLevel);
    }
}

// Turns only the layer offsets of each coarser level; the vertex positions are left to
// ApplyChanges, called for every level even when it has no weights or layers. The walk starts at
// the nearest level and goes down.
void Skeleton::FinalizeLowerLevels(SubdivisionLevel *pLevel)
{
    const SkeletonReference *pReference = ReferenceOf(pLevel);
    if (!pReference)
        return;
    const MeshSpaceBlend cBlend(*this, *pReference);
    for (SubdivisionLevel *pLower = pLevel->PrevLevel(); pLower; pLower = pLower->PrevLevel())
    {
        if (const MeshBoneData *pData = WeightsOf(pLower, true))
        {
            const LayerAdjuster cAdjuster(pLower);
            const unsigned n = cAdjuster.IsEmpty() ? 0 : std::min(pLower->VertexCount(), pData->VertexCount());
            for (unsigned v = 0; v < n; ++v)
                cAdjuster.TransformVertex(v, cBlend.At(pData->m_aVertexData.at(v)));
        }
        pLower->ApplyChanges(true);
    }
}

void Skeleton::FinalizeHigherLevels(SubdivisionLevel *pLevel)
{
    const SkeletonReference *pReference = ReferenceOf(pLevel);
    if (!pReference)
        return;
    const MeshSpaceBlend cBlend(*this, *pReference);
    // Goes from coarse to fine, since each level's offsets rest on the surface of the level below,
    // which must already be posed.
    for (SubdivisionLevel *pHigher = pLevel->NextLevel(); pHigher; pHigher = pHigher->NextLevel())
    {
        const MeshBoneData *pData = WeightsOf(pHigher, true);
        if (!pData)
            continue;
        const LayerAdjuster cAdjuster(pHigher);
        pHigher->ConvertToRelative();
        const unsigned n = std::min(pHigher->VertexCount(), pData->VertexCount());
        for (unsigned v = 0; v < n; ++v)
        {
            const Matrix T = cBlend.At(pData->m_aVertexData.at(v));
            const Vector o = pHigher->VertexPosition(v);
            // A relative position is an offset, so only the directional part of T applies. Under a
            // pure translation by 5 the offset (0, 0, 1) stays as it is, because the coarser
            // surface already carries the move.
            const Vector r = T.TransformDirection(o);
            if (Differs(o, r))
                pHigher->SetVertexPosition(v, r);
            cAdjuster.TransformVertex(v, T);
        }
        // The offsets now belong on the posed coarser level: its subdivided surface is
        // computed afresh (carrying its shape up does that, the positions staying relative
        // until then) before the positions are made absolute on it.
        if (SubdivisionLevel *pBelow = pHigher->PrevLevel())
            pBelow->ApplyChanges(false);
        pHigher->ConvertToAbsolute();
    }
}

void Skeleton::Finalize()
{
    for (const Geometry *pGeometry : std::as_const(m_aSkeletonGeometries))
        if (SubdivisionLevel *pLevel = pGeometry ? pGeometry->ActiveLevel() : nullptr)
            FinalizeMesh(pLevel);
    // Joints come after all the meshes, because each FinalizeMesh call builds its blend from the
    // live transformations they still hold.
    for (kalvex::Bone *pBone : std::as_const(m_aBones))
        if (pBone)
            pBone->Finalize();
    Kernel()->Redraw();
}

} // namespace kalvex
