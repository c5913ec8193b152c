// The mirrored pick point of the concrete mesh, for the cursor mirrored in tangent space: the
// point that corresponds, across the topological symmetry, to a point picked on the mesh. It
// is rebuilt from the corner frames of both faces, so it keeps its place relative to the face
// even where the mesh is not geometrically symmetric.

#include "PickHit.h"
#include "Transformation.h"
#include "mesh/OwnerTransformation.h"
#include "mesh/XMesh.h"

using namespace kalvex;

namespace {

/// The fields both answers set alike.
void FinishHit(PickHit &outHit)
{
    outHit.m_iTrianglePart = 0;
    outHit.m_iReservedLevel = -1;
    outHit.m_bLocked = false;
    outHit.m_aReservedValues[0] = 0;
    outHit.m_aReservedValues[1] = 0;
}

PickHit &EmptyHit(PickHit &outHit)
{
    outHit.m_iFace = PickHit::s_iNoFace;
    outHit.m_cPosition = Vector();
    outHit.m_cNormal = Vector();
    outHit.m_aReserved[0] = Vector();
    outHit.m_aReserved[1] = Vector();
    outHit.m_fDistance = 1.0f;
    outHit.m_iReservedIndex = -1;
    outHit.m_pMesh = nullptr;
    FinishHit(outHit);
    return outHit;
}

} // namespace

PickHit &XMesh::MirrorHit(PickHit &outHit, const PickHit &cHit)
{
    const unsigned iFaceCount = FaceCount();
    // Usable: one entry per face, or (on a level with its own axis) at least one per face.
    const uint32_t iEntries = m_aSymmetry.ItemCount();
    if (iEntries < iFaceCount || (iEntries != iFaceCount && !HasTopologicalAxis()) || cHit.m_iFace >= iFaceCount)
        return EmptyHit(outHit);
    const uint32_t iEntry = m_aSymmetry[cHit.m_iFace];
    if (iEntry == 0xFFFFFFFFu)
        return EmptyHit(outHit);
    const uint32_t m = iEntry & 0x7FFFFFFFu;
    const unsigned iSides = SideCount();
    const unsigned iMirrorFace = m / iSides;
    if (iMirrorFace >= iFaceCount)
        return EmptyHit(outHit);
    // The corner of the mirror face that corresponds to corner 0 of the picked face.
    const unsigned iMirrorCorner = iSides == 3 ? m % 3 : (m + 1) % 4;

    Vector cNormal = FaceNormal(iMirrorFace);
    cNormal.Normalize();
    const bool bQuads = iSides == 4;
    const Vector &cP = bQuads ? QuadVertexPosition(cHit.m_iFace, 0) : TriangleVertexPosition(cHit.m_iFace, 0);
    const Vector &cQ = bQuads ? QuadVertexPosition(iMirrorFace, iMirrorCorner) : TriangleVertexPosition(iMirrorFace, iMirrorCorner);
    const Vector cInFace = ToCornerSpace(cHit.LocalPosition() - cP, cHit.m_iFace, 0, true);
    const Vector cLocal = FromCornerSpace(cInFace, iMirrorFace, iMirrorCorner, false) + cQ;
    const Transformation *pTransformation = detail::OwnerTransformation(this);

    // The input is read completely before the output is written: both may be one record.
    const float fDistance = cHit.m_fDistance;
    const int32_t iReservedIndex = cHit.m_iReservedIndex;
    XMesh *pMesh = cHit.m_pMesh;
    outHit.m_iFace = iMirrorFace;
    outHit.m_cPosition = pTransformation ? pTransformation->TransformToWorld(cLocal, 1.0f) : cLocal;
    outHit.m_cNormal = cNormal;
    outHit.m_aReserved[0] = Vector();
    outHit.m_aReserved[1] = Vector();
    outHit.m_fDistance = fDistance;
    outHit.m_iReservedIndex = iReservedIndex;
    outHit.m_iPass = -1;
    outHit.m_pMesh = pMesh;
    FinishHit(outHit);
    return outHit;
}
