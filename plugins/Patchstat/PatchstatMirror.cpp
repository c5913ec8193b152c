// The mirror table: for each geometry whose mesh supports tangent mirroring, the tile areas
// its faces lie in beside the areas of their mirror partners.
#include "Patchstat.h"

#include "Geometry.h"
#include "Kernel.h"
#include "Mesh.h"
#include "Scene.h"
#include "SubdivisionLevel.h"

#include <cmath>

namespace kalvex {

// Comparing floats exactly works for the areas of `FaceTCBoundingBox`, which are rounded to whole
// numbers; z is ignored.
bool SameTileArea(const AxisAlignedBoundingBox &a, const AxisAlignedBoundingBox &b)
{
    return a.low.x == b.low.x && a.low.y == b.low.y && a.high.x == b.high.x && a.high.y == b.high.y;
}

AxisAlignedBoundingBox Patchstat::FaceTCBoundingBox(const Mesh *pMesh, unsigned iFace)
{
    AxisAlignedBoundingBox cBox;
    // This also covers a partner index past the last face, which then yields an empty area.
    if (!pMesh || !pMesh->HasTC() || iFace >= pMesh->FaceCount())
        return cBox;
    const bool bQuads = pMesh->Type() == Topology::typeQuad;
    for (unsigned k = 0; k < (bQuads ? 4u : 3u); ++k)
    {
        const TC &cTC = bQuads ? pMesh->QuadVertexTC(iFace, k) : pMesh->TriangleVertexTC(iFace, k);
        cBox.Extend(Vector(cTC.u, cTC.v, 0.0f));
    }
    // Rounds outwards to whole tiles: u from 1.2 to 1.7 becomes 1 to 2, while a face crossing a
    // border, from 0.9 to 1.1, becomes 0 to 2.
    cBox.low.x = std::floor(cBox.low.x);
    cBox.low.y = std::floor(cBox.low.y);
    cBox.high.x = std::ceil(cBox.high.x);
    cBox.high.y = std::ceil(cBox.high.y);
    return cBox;
}

unsigned Patchstat::TangentSymmetryFaceIndex(const Mesh *pMesh, unsigned iFace)
{
    return pMesh->TangentMirroredFaceIndex(iFace);
}

void Patchstat::UpdateTangentMirror()
{
    Scene *pScene = Kernel()->Scene();
    if (!pScene)
        return;
    for (unsigned g = 0; g < pScene->GeometryCount(); ++g)
    {
        Geometry *pGeometry = pScene->Geometry(g);
        const unsigned iID = unsigned(pGeometry->ID());
        // A geometry passed over here for want of a material gets no entry, so a later call looks
        // at it again.
        if (m_mMirrorTable.contains(iID) || !pGeometry->Material())
            continue;
        const Mesh *pMesh = pGeometry->LowestLevel();
        if (!pMesh || !pMesh->SupportsTangentMirror())
            continue;
        MirrorEntry cEntry;
        cEntry.m_pGeometry = pGeometry;
        for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
        {
            const AxisAlignedBoundingBox a = FaceTCBoundingBox(pMesh, f);
            bool bKnown = false;
            for (const AxisAlignedBoundingBox &b : std::as_const(cEntry.m_aFaceAreas))
                if (SameTileArea(a, b))
                {
                    bKnown = true;
                    break;
                }
            if (bKnown)
                continue;
            // Both lists grow together, since `LoadTiles` pairs them by index. The first face
            // found in an area decides the partner for the whole area.
            cEntry.m_aFaceAreas.append(a);
            cEntry.m_aMirroredAreas.append(FaceTCBoundingBox(pMesh, TangentSymmetryFaceIndex(pMesh, f)));
        }
        m_mMirrorTable.insert(iID, cEntry);
    }
}

} // namespace kalvex
