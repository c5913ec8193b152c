// Face sizes from world-space edge lengths: each doubling of an edge's squared length away
// from the mean moves its exponent by one, damped by the "Create UVs bias".
#include "UVGenerator.h"

#include "Geometry.h"
#include "Kernel.h"
#include "Matrix.h"
#include "PtexcanvasPreferences.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "Transformation.h"

#include <algorithm>
#include <cmath>

namespace kalvex {

namespace {

/// Where a mesh's corners lie in the world: the positions of its geometry's highest level
/// (sculpted detail counts) turned by the geometry's local-to-world matrix.
struct WorldCorners
{
    explicit WorldCorners(const Mesh &cMesh) : m_cMesh(cMesh), m_pPositions(&cMesh)
    {
        m_cMatrix.SetIdentity();
        if (const Geometry *pGeometry = cMesh.Geometry())
        {
            if (const SubdivisionLevel *pHighest = pGeometry->HighestLevel())
                m_pPositions = pHighest;
            if (const Transformation *pTransformation = pGeometry->Transformation())
                m_cMatrix = pTransformation->LocalToWorldMatrix();
        }
        Matrix cIdentity;
        cIdentity.SetIdentity();
        m_bIdentity = std::equal(static_cast<const float *>(m_cMatrix), static_cast<const float *>(m_cMatrix) + 16,
                                 static_cast<const float *>(cIdentity));
    }
    const Vector &Position(unsigned iVertex) const
    {
        // Levels keep the vertex numbers of the levels below them.
        return iVertex < m_pPositions->VertexCount() ? m_pPositions->VertexPosition(iVertex) : m_cMesh.VertexPosition(iVertex);
    }
    unsigned CornerIndex(unsigned f, unsigned k) const
    {
        return m_cMesh.Type() == Topology::typeQuad ? m_cMesh.QuadIndex(f, k) : m_cMesh.TriangleIndex(f, k);
    }
    /// Squared world length of edge k of face f (corner k to corner k + 1).
    float SquaredEdge(unsigned f, unsigned k) const
    {
        const unsigned n = m_cMesh.SideCount();
        const Vector d = Position(CornerIndex(f, (k + 1) % n)) - Position(CornerIndex(f, k));
        const Vector w = m_bIdentity ? d : m_cMatrix.TransformDirection(d);
        return w.x * w.x + w.y * w.y + w.z * w.z;
    }

    const Mesh &m_cMesh;
    const Mesh *m_pPositions;
    Matrix m_cMatrix;
    bool m_bIdentity = true; ///< directions need no turning
};

/// The exponent of one edge of squared length s against the mean M.
int EdgeExponent(float s, float M, float fBeta, int iBase, unsigned iTileSize, unsigned iBorder)
{
    float u = M + fBeta * (s - M);
    int n = iBase;
    if (u < M)
    {
        u = 2.0f * u;
        while (u < M && n >= 5)
        {
            --n;
            u = 2.0f * u;
        }
    }
    else
    {
        float t = 2.0f * M;
        while (u > t && n < 30 && float(iTileSize) > float(1u << (n + 1)) + 2.0f * float(iBorder))
        {
            ++n;
            t = 2.0f * t;
        }
    }
    return n;
}

} // namespace

float UVGenerator::MeanSquaredEdgeLength() const
{
    std::vector<const Mesh *> aMeshes;
    auto fAdd = [&aMeshes](const Mesh *pMesh) {
        if (pMesh && std::none_of(aMeshes.begin(), aMeshes.end(), [pMesh](const Mesh *p) { return p->ID() == pMesh->ID(); }))
            aMeshes.push_back(pMesh);
    };
    if (const Scene *pScene = Kernel()->Scene())
    {
        for (unsigned g = 0; g < pScene->GeometryCount(); ++g)
            if (const Geometry *pGeometry = pScene->Geometry(g))
                if (const SubdivisionLevel *pLevel = pGeometry->ActiveLevel(); pLevel && pLevel->SelectedFaceCount() != 0)
                    fAdd(pLevel);
        if (const Geometry *pActive = pScene->ActiveGeometry())
            fAdd(pActive->ActiveLevel());
    }
    fAdd(m_pMesh.Value());

    double dSum = 0.0;
    uint64_t iCount = 0;
    for (const Mesh *pMesh : aMeshes)
    {
        const WorldCorners cCorners(*pMesh);
        const unsigned iSides = pMesh->SideCount();
        for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
            for (unsigned k = 0; k < iSides; ++k)
                dSum += cCorners.SquaredEdge(f, k);
        iCount += uint64_t(pMesh->FaceCount()) * iSides;
    }
    return iCount ? float(dSum / double(iCount)) : 0.0f;
}

void UVGenerator::ComputeFaceSizes()
{
    const Mesh *pMesh = m_pMesh.Value();
    if (!pMesh)
        return;
    RecordsMatchMesh("UVGenerator::ComputeFaceSizes");
    const unsigned iFaces = pMesh->FaceCount();
    const float M = MeanSquaredEdgeLength();
    // Without edges there is nothing to size.
    if (iFaces == 0 || !(M > 0.0f))
        return;
    const int b = ptexcanvas::CreateUVsBias();
    const float fBeta = b == 0 ? 0.0f : (0.3333f * float(b) + float(b)) * 0.25f;
    // A starting exponent the tile cannot hold would make every packing fail.
    const int iBase = std::clamp(ptexcanvas::BaseFaceExponent, int(m_iMinFaceExponent), int(m_iMaxFaceExponent));
    const unsigned iTile = UVTileSize();
    if (m_aFaceRecords.empty())
        m_aFaceRecords.assign(iFaces, FaceRecord());

    const WorldCorners cCorners(*pMesh);
    const bool bQuads = pMesh->Type() == Topology::typeQuad;
    const unsigned iSides = pMesh->SideCount();
    auto fFake = [pMesh, iFaces](unsigned f) { return f < iFaces && pMesh->IsFakeTriangle(f); };

    Kernel()->ProgressStart(QStringLiteral("Computing face sizes..."), iFaces);
    for (unsigned f = 0; f < iFaces; ++f)
    {
        int e[4] = {0, 0, 0, 0};
        for (unsigned k = 0; k < iSides; ++k)
            e[k] = EdgeExponent(cCorners.SquaredEdge(f, k), M, fBeta, iBase, iTile, m_iBleedBorder);
        FaceRecord &r = m_aFaceRecords[f];
        if (bQuads)
        {
            r.m_iUExponent = int8_t(std::max(e[0], e[2]));
            r.m_iVExponent = int8_t(std::max(e[1], e[3]));
        }
        else if (!fFake(f) && fFake(f + 1) && !fFake(f + 2))
        {
            r.m_iUExponent = int8_t(e[0]);
            r.m_iVExponent = int8_t(e[1]);
        }
        else if (fFake(f) && f > 0 && !fFake(f - 1) && !fFake(f + 1))
        {
            FaceRecord &p = m_aFaceRecords[f - 1];
            p.m_iUExponent = int8_t(std::max(int(p.m_iUExponent), e[1]));
            p.m_iVExponent = int8_t(std::max(int(p.m_iVExponent), e[2]));
            r.m_iUExponent = p.m_iUExponent;
            r.m_iVExponent = p.m_iVExponent;
        }
        else
            r.m_iUExponent = r.m_iVExponent = int8_t(std::max({e[0], e[1], e[2]}));
        Kernel()->ProgressAdd();
    }
    Kernel()->ProgressEnd();
}

} // namespace kalvex
