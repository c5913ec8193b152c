/*
 * Finds the nearest visible face under a window position or along a segment by testing the meshes
 * of the current scene directly. Pick turns the position into a segment from window depth 0 to 1
 * and hands it to PickSegment. That walks the visible geometries, passes over chunks of faces
 * whose bounding box the segment misses, and keeps the hit with the smallest fraction along the
 * segment. The boxes come from BoxesOf, which caches them per mesh ID until the mesh changes.
 */
#include "support/RayCastPicker.h"

#include "ClassDesc.h"
#include "Geometry.h"
#include "Kernel.h"
#include "LineSelector.h"
#include "Scene.h"
#include "SurfacePoint.h"
#include "Transformation.h"
#include "mesh/XMesh.h"
#include "render/XCamera.h"

#include <algorithm>

namespace kalvex::test {

const ClassDesc *RayCastPicker::StaticClass()
{
    static ClassDesc s_cClass(ScreenSpacePicker::StaticClass(), ScreenSpacePicker::StaticClass(),
                              QStringLiteral("RayCastPicker"), QStringLiteral("Ray Cast Picker"),
                              &RayCastPicker::CreateInstances, 0, 0);
    return &s_cClass;
}

Node *RayCastPicker::CreateInstances(unsigned iCount)
{
    return CreateInstancesOf<RayCastPicker>(iCount);
}

RayCastPicker::RayCastPicker()
{
    LoadTemplate(QString(), false);
}

RayCastPicker::~RayCastPicker() = default;

void RayCastPicker::SetFramebufferSize(unsigned iWidth, unsigned iHeight)
{
    m_iWidth = iWidth;
    m_iHeight = iHeight;
}

bool RayCastPicker::Pick(const Camera *pCamera, float fX, float fY, SurfacePoint &outPoint)
{
    const auto *pFramework = dynamic_cast<const XCamera *>(pCamera);
    // A null camera or one of another class fails the cast and gives no hit.
    if (!pFramework)
        return false;
    return PickSegment(pFramework->UnProjectFromWindow(fX, fY, 0.0f), pFramework->UnProjectFromWindow(fX, fY, 1.0f),
                       outPoint);
}

bool RayCastPicker::PickSegment(const Vector &cStart, const Vector &cEnd, SurfacePoint &outPoint)
{
    const Scene *pScene = Kernel()->Scene();
    if (!pScene)
        return false;
    // Fractions on the segment run from 0 to 1, so 2 stands for no hit yet. A hit at 0.4 replaces
    // it, and a later one at 0.6 is passed over.
    float fNearest = 2.0f;
    for (unsigned g = 0; g < pScene->GeometryCount(); ++g)
    {
        const Geometry *pGeometry = pScene->Geometry(g);
        if (!pGeometry || !pGeometry->Visible())
            continue;
        auto *pMesh = dynamic_cast<XMesh *>(pGeometry->ActiveLevel());
        if (!pMesh || !pMesh->Visible())
            continue;
        // The segment in the level's space; fractions along it are the same in both spaces.
        const Transformation *pTransformation = pGeometry->Transformation();
        const Vector cLocalStart = pTransformation ? pTransformation->TransformToLocal(cStart, 1.0f) : cStart;
        const Vector cLocalEnd = pTransformation ? pTransformation->TransformToLocal(cEnd, 1.0f) : cEnd;
        const float fLength = (cLocalEnd - cLocalStart).Length();
        // The length is a divisor below; the negated test turns away NaN as well as zero.
        if (!(fLength > 0.0f))
            continue;
        const Octree::LineSelector cSegment(cLocalStart, cLocalEnd);
        const ChunkBoxes &cChunks = BoxesOf(*pMesh);
        for (unsigned c = 0; c < cChunks.m_aBoxes.size(); ++c)
        {
            if (cSegment.IsTouchedBy(cChunks.m_aBoxes[c]) != Selector::eTouched)
                continue;
            // The last chunk may be partly filled: if a chunk held 64 faces, a mesh of 100 would
            // end chunk 1 at face 100, not 128.
            const unsigned iEnd = std::min(pMesh->FaceCount(), (c + 1) * s_iChunkFaces);
            for (unsigned f = c * s_iChunkFaces; f < iEnd; ++f)
            {
                SurfacePoint cHit;
                if (!pMesh->IsFaceVisible(f) || !cHit.Fill(pMesh, f, cLocalStart, cLocalEnd, true, true))
                    continue;
                const float fFraction = (cHit.LocalPosition() - cLocalStart).Length() / fLength;
                // On equal fractions the face found first stays.
                if (fFraction >= fNearest)
                    continue;
                fNearest = fFraction;
                cHit.m_fSegmentFraction = fFraction;
                outPoint = cHit;
            }
        }
    }
    // Still 2 when nothing was hit; a hit past the end of the segment does not count either. The
    // caller should read outPoint only after true.
    return fNearest <= 1.0f;
}

const RayCastPicker::ChunkBoxes &RayCastPicker::BoxesOf(XMesh &cMesh)
{
    // A mesh seen for the first time gets an entry without boxes, which the test below treats as
    // out of date. The version and both counts must all match for the boxes to be reused.
    ChunkBoxes &cChunks = m_aChunks[cMesh.ID()];
    if (!cChunks.m_aBoxes.empty() && cChunks.m_iVersion == cMesh.MeshVersion() &&
        cChunks.m_iFaceCount == cMesh.FaceCount() && cChunks.m_iVertexCount == cMesh.VertexCount())
        return cChunks;
    cChunks.m_iVersion = cMesh.MeshVersion();
    cChunks.m_iFaceCount = cMesh.FaceCount();
    cChunks.m_iVertexCount = cMesh.VertexCount();
    const unsigned iSides = cMesh.SideCount();
    // Rounds up so that leftover faces get a box: with 64 per chunk, 100 faces give (100 + 63) /
    // 64 = 2 chunks.
    const unsigned iChunks = (cMesh.FaceCount() + s_iChunkFaces - 1) / s_iChunkFaces;
    cChunks.m_aBoxes.assign(iChunks, AxisAlignedBoundingBox());
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
    {
        // Uses the same division into chunks as the face loop in PickSegment; if the two differed,
        // faces would be skipped because of a box that does not enclose them.
        AxisAlignedBoundingBox &cBox = cChunks.m_aBoxes[f / s_iChunkFaces];
        for (unsigned k = 0; k < iSides; ++k)
            cBox.Extend(cMesh.VertexOriginalPosition(iSides == 4 ? cMesh.QuadIndex(f, k) : cMesh.TriangleIndex(f, k)));
    }
    return cChunks;
}

} // namespace kalvex::test
