/*
 * Carries source positions to the target vertices, either directly or as offsets in a new sculpt
 * layer. Preprocess chooses the sampling level, the transformation and the destination, and must
 * run before the rest. Sample obtains a target-local position from SourcePosition and stores it,
 * and Finish writes collected offsets and disposes of the smoother.
 */
#include "LevelSampler.h"

#include "AttributeTransfer.h"

#include "LayerMeshData.h"
#include "SubdivisionLevel.h"
#include "SurfacePoint.h"
#include "SurfaceSmoother.h"
#include "Transformation.h"

namespace kalvex {

namespace {

// A geometry without a transformation is treated as if its local space were world space.
Matrix LocalToWorld(const Geometry &cGeometry)
{
    const Transformation *pPlacement = cGeometry.Transformation();
    return pPlacement ? pPlacement->LocalToWorldMatrix() : Matrix().SetIdentity();
}

Matrix WorldToLocal(const Geometry &cGeometry)
{
    const Transformation *pPlacement = cGeometry.Transformation();
    return pPlacement ? pPlacement->WorldToLocalMatrix() : Matrix().SetIdentity();
}

} // namespace

void LevelSampler::Preprocess()
{
    SubdivisionLevel *pWorking = m_cTransfer.WorkingSourceLevel();
    const Geometry &cSource = *m_cTransfer.m_pSource.Value();
    const Geometry &cTarget = *m_cTransfer.m_pTarget.Value();
    m_pSamplingLevel = cSource.HighestLevel();
    // A one-level source located on level 1 of its subdivided copy is read on that level.
    if (m_pSamplingLevel->Index() < pWorking->Index())
        m_pSamplingLevel = pWorking;
    // Cannot wrap below zero, because the sampling level was raised to the working level if it was
    // lower.
    m_iLevelDifference = m_pSamplingLevel->Index() - pWorking->Index();
    if (m_cTransfer.m_bSmoothSourceModel.Value())
        m_pSmoother = dynamic_cast<SurfaceSmoother *>(m_pSamplingLevel->ChildByClass(SurfaceSmoother::StaticClass(), true));
    // Each level splits a face into four, so a difference of 3 gives 1 << 6 = 64 sampling faces
    // per working face.
    m_iFacesPerFace = 1u << (2 * m_iLevelDifference);
    m_cTransform = LocalToWorld(cSource) * WorldToLocal(cTarget);
    m_pTargetLevel = cTarget.HighestLevel();
    if (m_bBaseAsLayer)
    {
        m_pTargetLayer = m_pTargetLevel->AddLayer();
        // If no layer could be created the pointer stays null, and Sample moves the target
        // vertices themselves.
        if (m_pTargetLayer)
        {
            m_pTargetLayer->SetName(QStringLiteral("Transferred Details"));
            m_cTransfer.m_aCreatedLayers.Add(m_pTargetLayer);
            m_aOffsets.assign(m_pTargetLevel->VertexCount(), Vector());
            m_aSampled.assign(m_pTargetLevel->VertexCount(), 0);
        }
    }
}

Vector LevelSampler::SourcePosition(const SurfacePoint &cPoint) const
{
    const Vector cCoordinates = cPoint.FaceCoordinates();
    const SubFace c = FaceCoordinatesToSubFace(cCoordinates.x, cCoordinates.y, m_iLevelDifference);
    // With a level difference of 1, sub-face 2 of working face 7 is face 7 * 4 + 2 = 30 of the
    // sampling level.
    const uint32_t iFace = cPoint.FaceIndex() * m_iFacesPerFace + c.m_iFace;
    if (m_pSmoother)
        return m_cTransform.Transform(m_pSmoother->SmoothPosition(iFace, c.m_fU, c.m_fV), 1.0f);
    const SubdivisionLevel &L = *m_pSamplingLevel;
    return Bilinear(m_cTransform.Transform(L.QuadVertexPosition(iFace, 0), 1.0f),
                    m_cTransform.Transform(L.QuadVertexPosition(iFace, 1), 1.0f),
                    m_cTransform.Transform(L.QuadVertexPosition(iFace, 2), 1.0f),
                    m_cTransform.Transform(L.QuadVertexPosition(iFace, 3), 1.0f), c.m_fU, c.m_fV);
}

void LevelSampler::Sample(const SurfacePoint &cPoint, unsigned iVertex)
{
    const Vector cPosition = SourcePosition(cPoint);
    if (!m_pTargetLayer)
    {
        m_pTargetLevel->SetVertexPosition(iVertex, cPosition);
        return;
    }
    // The vertex itself is not moved in this mode, so the offset is measured from its present
    // position.
    m_aOffsets[iVertex] = cPosition - m_pTargetLevel->VertexPosition(iVertex);
    m_aSampled[iVertex] = 1;
}

void LevelSampler::Finish()
{
    if (m_pTargetLayer)
    {
        for (unsigned i = 0; i < m_aSampled.size(); ++i)
            if (m_aSampled[i])
                m_pTargetLayer->SetVertexDelta(m_pTargetLayer->LayerVertexIndex(i, true), i, m_aOffsets[i], true);
        m_pTargetLayer->FinishChanges();
    }
    if (m_pSmoother)
    {
        // The smoother is taken off its level before it is deleted, so the level is not left with
        // a pointer to a destroyed child.
        m_pSamplingLevel->RemoveChild(m_pSmoother);
        delete m_pSmoother;
        m_pSmoother = nullptr;
    }
}

} // namespace kalvex
