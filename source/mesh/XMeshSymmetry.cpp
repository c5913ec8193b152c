// Reading the topological-symmetry table of the concrete mesh, and the corner frames and
// matrices that carry a point near one face corner to the point near the mirrored corner.
// Entries are checked before use: a table shorter than the face count, an entry of all
// ones or a mirror face outside the mesh give "no mirror" (all ones, or the identity
// matrix) instead of reading outside the mesh.

#include "Base.h"
#include "Matrix.h"
#include "mesh/XMesh.h"

using namespace kalvex;

namespace {

constexpr uint32_t s_iNoMirrorEntry = 0xFFFFFFFFu;
constexpr uint32_t s_iMirrorHalfBit = 0x80000000u;

Matrix Identity()
{
    Matrix cM;
    cM.SetIdentity();
    return cM;
}

/// Identity with the vector in elements 12, 13, 14 (a translation by it).
Matrix Translation(const Vector &cOffset)
{
    Matrix cM = Identity();
    float *pElements = cM;
    pElements[12] = cOffset.x;
    pElements[13] = cOffset.y;
    pElements[14] = cOffset.z;
    return cM;
}

/// Identity with the three vectors in the elements given, three per vector.
Matrix Frame(const Vector &cA, const Vector &cB, const Vector &cC, const int (&aPlaces)[3][3])
{
    Matrix cM = Identity();
    float *pElements = cM;
    const Vector *aVectors[3] = {&cA, &cB, &cC};
    for (int v = 0; v < 3; ++v)
        for (int i = 0; i < 3; ++i)
            pElements[aPlaces[v][i]] = (*aVectors[v])[i];
    return cM;
}

constexpr int s_aColumns[3][3] = {{0, 4, 8}, {1, 5, 9}, {2, 6, 10}};
constexpr int s_aRows[3][3] = {{0, 1, 2}, {4, 5, 6}, {8, 9, 10}};

} // namespace

bool XMesh::PrepareTangentMirror()
{
    return false;
}

bool XMesh::SupportsTangentMirror() const
{
    return m_aSymmetry.ItemCount() != 0;
}

unsigned XMesh::TangentMirroredFaceIndex(unsigned iFace) const
{
    if (m_aSymmetry.ItemCount() < FaceCount() || iFace >= FaceCount())
        return s_iNoMirrorEntry;
    const uint32_t iEntry = m_aSymmetry[iFace];
    if (iEntry == s_iNoMirrorEntry)
        return s_iNoMirrorEntry;
    const uint32_t iMirror = (iEntry & ~s_iMirrorHalfBit) / SideCount();
    return iMirror < FaceCount() ? iMirror : s_iNoMirrorEntry;
}

unsigned XMesh::MirroredCornerVertex(unsigned iFace, unsigned iCorner, unsigned &outFace, unsigned &outCorner) const
{
    const unsigned iSides = SideCount();
    if (m_aSymmetry.ItemCount() < FaceCount() || iFace >= FaceCount() || iCorner >= iSides)
        return s_iNoMirrorEntry;
    const uint32_t iEntry = m_aSymmetry[iFace];
    if (iEntry == s_iNoMirrorEntry)
        return s_iNoMirrorEntry;
    const uint32_t m = iEntry & ~s_iMirrorHalfBit;
    const unsigned iMirrorFace = m / iSides;
    if (iMirrorFace >= FaceCount())
        return s_iNoMirrorEntry;
    const unsigned c = m % iSides;
    // Mirroring reverses the winding. The differences are taken modulo the side count as
    // whole numbers: with unsigned wrap-around a triangle would get the wrong corner, since
    // 2^32 is no multiple of 3.
    const unsigned iMirrorCorner = iSides == 3 ? (c + 3 - iCorner) % 3 : (c + 5 - iCorner) % 4;
    outFace = iMirrorFace;
    outCorner = iMirrorCorner;
    return iSides == 3 ? TriangleIndex(iMirrorFace, iMirrorCorner) : QuadIndex(iMirrorFace, iMirrorCorner);
}

void XMesh::CornerFrame(unsigned iFace, unsigned iCorner, Vector &outNormal, Vector &outPrevious, Vector &outNext,
                        bool bNormalize) const
{
    const unsigned iSides = SideCount();
    if (iFace >= FaceCount() || iCorner >= iSides)
        return;
    const bool bQuads = iSides == 4;
    auto fPosition = [&](unsigned k) -> const Vector & {
        return bQuads ? QuadVertexPosition(iFace, k) : TriangleVertexPosition(iFace, k);
    };
    const Vector &cVertex = fPosition(iCorner);
    outNext = fPosition((iCorner + 1) % iSides) - cVertex;
    outPrevious = fPosition((iCorner + iSides - 1) % iSides) - cVertex;
    outNormal = outNext & outPrevious;
    if (bNormalize)
    {
        outNormal.Normalize();
        outPrevious.Normalize();
        outNext.Normalize();
    }
}

Vector XMesh::ToCornerSpace(const Vector &cVector, unsigned iFace, unsigned iCorner, bool bSwap) const
{
    if (iFace >= FaceCount() || iCorner >= SideCount())
        return Vector();
    Vector cNormal, cPrevious, cNext;
    CornerFrame(iFace, iCorner, cNormal, cPrevious, cNext, true);
    const Base cBase = bSwap ? Base(cNormal, cNext, cPrevious) : Base(cNormal, cPrevious, cNext);
    return cBase.TransformTo(cVector);
}

Vector XMesh::FromCornerSpace(const Vector &cVector, unsigned iFace, unsigned iCorner, bool bSwap) const
{
    if (iFace >= FaceCount() || iCorner >= SideCount())
        return Vector();
    Vector cNormal, cPrevious, cNext;
    CornerFrame(iFace, iCorner, cNormal, cPrevious, cNext, true);
    const Vector &cA = bSwap ? cPrevious : cNext;
    const Vector &cB = bSwap ? cNext : cPrevious;
    return cNormal * cVector.x + cA * cVector.y + cB * cVector.z;
}

Matrix XMesh::CornerTransformRigid(unsigned iFaceA, unsigned iCornerB, unsigned iFaceC, unsigned iCornerD) const
{
    const unsigned iSides = SideCount();
    if (iFaceA >= FaceCount() || iFaceC >= FaceCount() || iCornerB >= iSides || iCornerD >= iSides)
        return Identity();

    Vector cNormal1, cPrevious1, cNext1;
    CornerFrame(iFaceA, iCornerB, cNormal1, cPrevious1, cNext1, true);
    cNormal1.Normalize();
    cPrevious1.Normalize();
    cNext1.Normalize();
    const Matrix cM1 = Frame(cNormal1, cNext1, cPrevious1, s_aColumns);

    Vector cNormal2, cPrevious2, cNext2;
    CornerFrame(iFaceC, iCornerD, cNormal2, cPrevious2, cNext2, true);
    // The edges change roles on the mirrored side, which mirrors.
    const Matrix cM2 = Frame(cNormal2, cPrevious2, cNext2, s_aColumns);

    const bool bQuads = iSides == 4;
    const Vector &cP1 = bQuads ? QuadVertexPosition(iFaceA, iCornerB) : TriangleVertexPosition(iFaceA, iCornerB);
    const Vector &cP2 = bQuads ? QuadVertexPosition(iFaceC, iCornerD) : TriangleVertexPosition(iFaceC, iCornerD);
    Matrix cTarget = Translation(-cP2) * cM2;
    return (Translation(-cP1) * cM1) * cTarget.Invert();
}

Matrix XMesh::CornerTransformAffine(unsigned iFaceA, unsigned iCornerB, unsigned iFaceC, unsigned iCornerD) const
{
    const unsigned iSides = SideCount();
    if (iFaceA >= FaceCount() || iFaceC >= FaceCount() || iCornerB >= iSides || iCornerD >= iSides)
        return Identity();

    Vector cNormal1, cPrevious1, cNext1;
    CornerFrame(iFaceA, iCornerB, cNormal1, cPrevious1, cNext1, false);
    const Matrix cM1 = Frame(cNormal1 / cNormal1.LengthSquare(), cNext1 / cNext1.LengthSquare(),
                             cPrevious1 / cPrevious1.LengthSquare(), s_aColumns);

    Vector cNormal2, cPrevious2, cNext2;
    CornerFrame(iFaceC, iCornerD, cNormal2, cPrevious2, cNext2, false);
    const Matrix cM2 = Frame(cNormal2, cPrevious2, cNext2, s_aRows);

    const bool bQuads = Type() == typeQuad;
    const Vector &cP1 = bQuads ? QuadVertexPosition(iFaceA, iCornerB) : TriangleVertexPosition(iFaceA, iCornerB);
    const Vector &cP2 = bQuads ? QuadVertexPosition(iFaceC, iCornerD) : TriangleVertexPosition(iFaceC, iCornerD);
    return ((Translation(-cP1) * cM1) * cM2) * Translation(cP2);
}

Matrix XMesh::TangentMirrorMatrix(unsigned iFace, bool bRigid) const
{
    if (m_aSymmetry.ItemCount() != FaceCount() || iFace >= FaceCount())
        return Identity();
    const uint32_t iEntry = m_aSymmetry[iFace];
    if (iEntry == s_iNoMirrorEntry)
        return Identity();
    const uint32_t m = iEntry & ~s_iMirrorHalfBit;
    const unsigned iSides = SideCount();
    const unsigned iMirrorFace = m / iSides;
    if (iMirrorFace >= FaceCount())
        return Identity();
    // The corner that corresponds to corner 0 of the face.
    const unsigned iMirrorCorner = iSides == 3 ? m % 3 : (m + 1) % 4;
    return bRigid ? CornerTransformRigid(iFace, 0, iMirrorFace, iMirrorCorner)
                  : CornerTransformAffine(iFace, 0, iMirrorFace, iMirrorCorner);
}
