/*
 * Converts a face, u, v location on a target mesh to the paired source by index arithmetic between
 * subdivision levels, without a spatial search. Prepare has to run first: it checks the pairing
 * and fills the face counts and polygon tables that the mappings later read. LocateSurfacePoint
 * derives the level difference from the face counts, then either folds the point up to a coarser
 * source or passes it to MapDown, which takes triangle-based points through TriangleToQuad for the
 * first step.
 */
#include "SubdivisionLocator.h"

#include "Bakeworks.h"
#include "Component.h"
#include "Error.h"
#include "Geometry.h"
#include "Mapper.h"
#include "Mesh.h"
#include "PolygonQuads.h"
#include "Store.h"
#include "Stream.h"
#include "SubdivisionLevel.h"
#include "SurfacePoint.h"
#include "TargetLocation.h"
#include "VectorDisplacementMap.h"

#include <algorithm>
#include <vector>

namespace kalvex {
namespace {

// The error is thrown as a heap pointer, so a handler must catch Error * and dispose of it, as
// SourceFaceIdentifiers::Restore does with Discard.
[[noreturn]] void ThrowLocatorError(const QString &sText, uint32_t iLine)
{
    Error *pError = new Error(QString(), Error::ecGeneral, "SubdivisionLocator::Prepare", "plugins/Bakeworks/SubdivisionLocator",
                              iLine);
    pError->Format(sText);
    throw pError;
}

/// Whether the two levels have the same corners face by face.
bool SameCorners(const Mesh &a, const Mesh &b)
{
    // Corners are compared by index and in order, so the same shape with renumbered vertices or
    // rotated faces counts as different. Positions play no part.
    if (a.Type() != b.Type() || a.FaceCount() != b.FaceCount() || a.VertexCount() != b.VertexCount())
        return false;
    const bool bQuads = a.Type() == Topology::typeQuad;
    for (unsigned f = 0; f < a.FaceCount(); ++f)
        for (unsigned k = 0; k < a.SideCount(); ++k)
            if ((bQuads ? a.QuadIndex(f, k) : a.TriangleIndex(f, k)) != (bQuads ? b.QuadIndex(f, k) : b.TriangleIndex(f, k)))
                return false;
    return true;
}

} // namespace

SubdivisionLocator::SubdivisionLocator() = default;

SubdivisionLocator::~SubdivisionLocator() = default;

void SubdivisionLocator::Serialize(Stream &cStream)
{
    // The old integer has to be consumed here, or the base class would start reading four bytes
    // too early.
    if (!cStream.IsStoring() && cStream.ClassVersion(&s_cMyClass) == 0)
        cStream.ReadInt();
    Locator::Serialize(cStream);
}

Bakeworks *SubdivisionLocator::Extraction() const
{
    return m_pOwner;
}

void SubdivisionLocator::ThrowTopology(const Bakeworks &cExtraction, uint32_t iLine) const
{
    // One enabled displacement map component is enough to select the message that does not suggest
    // raycasting. Neither branch returns to the caller.
    for (int i = 0; i < cExtraction.ComponentCount(); ++i)
        if (const Component *pComponent = cExtraction.ComponentByIndex(i))
            if (pComponent->m_bEnabled.Value() && dynamic_cast<const VectorDisplacementMap *>(pComponent))
                ThrowLocatorError(QStringLiteral("Kalvex cannot extract a Vector Displacement Map from these meshes, because they do "
                                     "not have the same base-level topology."),
                      iLine);
    ThrowLocatorError(QStringLiteral("Kalvex cannot use the \"Subdivision\" Locate Method on these meshes, because they do not have "
                         "the same base-level topology. Set Locate Method to \"Raycasting\" and try again."),
          iLine);
}

void SubdivisionLocator::Prepare()
{
    const Bakeworks *pExtraction = Extraction();
    if (!pExtraction)
        return;
    const unsigned iSources = pExtraction->SourceCount();
    if (int(iSources) != pExtraction->TargetContainerCount())
        ThrowLocatorError(QStringLiteral("Subdivision based map extraction is available only when the number of source and target "
                             "meshes are the same"),
              __LINE__);
    // Zero means that no triangle-based first step was recorded, and LocateSurfacePoint then
    // multiplies by 4 instead.
    m_aFirstLevelFaceCounts.assign(iSources, 0);
    m_aPolygonTables.clear();
    for (unsigned c = 0; c < iSources; ++c)
    {
        const SubdivisionLevel *pSource = pExtraction->Source(c);
        const SubdivisionLevel *pTarget = pExtraction->TargetMesh(int(c), 0);
        // A container without a first mesh has nothing to pair with its source.
        if (!pSource || !pTarget)
            ThrowLocatorError(QStringLiteral("Invalid mesh"), __LINE__);
        const uint64_t e = pSource->FaceCount();
        uint64_t g = pTarget->FaceCount();
        unsigned iLevels = 0;
        // Counts the subdivisions that bring the target's face count up to the source's: 6 quads
        // against 96 go 6, 24, 96, so two levels. A target with more faces than the source skips
        // the loop and fails the equality test below.
        for (bool bFirst = true; g < e && g > 0; bFirst = false, ++iLevels)
        {
            if (bFirst && pTarget->Type() == Topology::typeTriangle)
            {
                g = 0;
                // A polygon of n corners yields n quads. It is stored as one real triangle and n -
                // 3 fake ones, so 3 for the real one plus 1 for each fake gives n.
                for (unsigned f = 0; f < pTarget->FaceCount(); ++f)
                    g += pTarget->IsFakeTriangle(f) ? 1 : 3;
                m_aFirstLevelFaceCounts[c] = int32_t(g);
            }
            else
                g *= 4;
        }
        if (e != g)
            ThrowTopology(*pExtraction, __LINE__);
        // Equal face counts let unrelated meshes through: where the source's geometry has a
        // level of the target's face count, it must be the target's own topology.
        const Geometry *pSourceGeometry = pSource->Geometry();
        if (pSourceGeometry && pSourceGeometry != pTarget->Geometry())
            for (unsigned l = 0; l < pSourceGeometry->LevelCount(); ++l)
            {
                const SubdivisionLevel *pLevel = pSourceGeometry->Level(l);
                if (pLevel && pLevel->FaceCount() == pTarget->FaceCount() && !SameCorners(*pLevel, *pTarget))
                    ThrowTopology(*pExtraction, __LINE__);
            }
        SubdivisionLevel::InvertedQuadIndexTable(iLevels);
    }
    // Every mesh of each container is listed, not just the first, because TriangleToQuad refuses a
    // triangle-based mesh without a table.
    for (int c = 0; c < pExtraction->TargetContainerCount(); ++c)
        for (int i = 0; i < pExtraction->TargetMeshCountInContainer(c); ++i)
            ListPolygons(pExtraction->TargetMesh(c, i));
}

void SubdivisionLocator::ListPolygons(const Mesh *pMesh)
{
    if (!pMesh || pMesh->Type() != Topology::typeTriangle)
        return;
    // A mesh is listed once, so later changes to its polygons go unnoticed until Prepare clears
    // the tables.
    for (const PolygonTable &cTable : m_aPolygonTables)
        if (cTable.m_pMesh == pMesh)
            return;
    PolygonTable cTable;
    cTable.m_pMesh = pMesh;
    cTable.m_aRecords.resize(pMesh->FaceCount());
    // iFirst is the running sum of the side counts of the earlier polygons. A triangle, a quad and
    // a pentagon in that order start at level-1 quads 0, 3 and 7.
    int32_t iFirst = 0, iSides = 0, iIndex = 0;
    bool bOpen = false;
    for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
    {
        if (!pMesh->IsFakeTriangle(f))
        {
            iFirst += iSides;
            iSides = 3;
            // A polygon of iSides corners covers iSides - 2 triangles, so this index is the
            // triangle just after those counted; a fake there adds one more corner.
            while (pMesh->IsFakeTriangle(f + unsigned(iSides) - 2))
                ++iSides;
            iIndex = 0;
            bOpen = true;
            cTable.m_bAllTriangles = cTable.m_bAllTriangles && iSides == 3;
        }
        // Fakes before any real triangle belong to no polygon.
        cTable.m_aRecords[f] = bOpen ? PolygonRecord{iFirst, iSides, iIndex++} : PolygonRecord{0, 0, 0};
    }
    m_aPolygonTables.push_back(std::move(cTable));
}

bool SubdivisionLocator::TriangleToQuad(const SurfacePoint &cPoint, unsigned &outQuad, float &outU, float &outV) const
{
    const Mesh *pMesh = cPoint.Mesh();
    if (!pMesh || pMesh->Type() != Topology::typeTriangle || cPoint.FaceIndex() >= pMesh->FaceCount())
        return false;
    const PolygonTable *pTable = nullptr;
    for (const PolygonTable &cTable : m_aPolygonTables)
        if (cTable.m_pMesh == pMesh)
            pTable = &cTable;
    if (!pTable || cPoint.FaceIndex() >= pTable->m_aRecords.size())
        return false;
    const PolygonRecord &r = pTable->m_aRecords[cPoint.FaceIndex()];
    // Stepping back by the triangle's place in its polygon gives the polygon's first triangle.
    const unsigned p = cPoint.FaceIndex() - unsigned(r.m_iIndex);
    const unsigned n = unsigned(r.m_iSides);
    // Stray fakes were recorded with 0 sides and are turned away here.
    if (n < 3 || p + n - 2 > pMesh->FaceCount())
        return false;

    // The polygon's corners, their centroid, and the point on its own triangle.
    Vector aLocal[16];
    std::vector<Vector> aHeap;
    Vector *K = aLocal;
    if (n > 16)
    {
        aHeap.resize(n);
        K = aHeap.data();
    }
    // The triangles form a fan: the first gives corners 0 and 1, and triangle p + j gives corner j
    // + 2.
    K[0] = pMesh->TriangleVertexPosition(p, 0);
    K[1] = pMesh->TriangleVertexPosition(p, 1);
    Vector cCentre = K[0] + K[1];
    for (unsigned j = 0; j + 2 < n; ++j)
    {
        K[j + 2] = pMesh->TriangleVertexPosition(p + j, 2);
        cCentre += K[j + 2];
    }
    cCentre = cCentre / float(n);
    const unsigned f = cPoint.FaceIndex();
    const float u = cPoint.FaceCoordinates().x, v = cPoint.FaceCoordinates().y;
    const Vector &c0 = pMesh->TriangleVertexPosition(f, 0);
    // u runs from corner 0 towards corner 1 of the triangle, v from corner 0 towards corner 2.
    const Vector cPosition = c0 + (pMesh->TriangleVertexPosition(f, 1) - c0) * u + (pMesh->TriangleVertexPosition(f, 2) - c0) * v;

    unsigned iWinner = 0;
    float s = 0.0f, t = 0.0f;
    // TargetLocation::FillUsingUV uses the same helper with a planar solver; the corners here are
    // positions in space, hence RelocateQuad.
    detail::NearestCornerQuad(
        K, n, cCentre, cPosition,
        [](Vector &p, const Vector &a, const Vector &b, const Vector &c, const Vector &d) { p.RelocateQuad(a, b, c, d); },
        iWinner, s, t);
    outU = s;
    outV = t;
    // In an all-triangle mesh, quads 1 and 2 use turned frames: (s, t) = (0.2, 0.3) becomes (0.7,
    // 0.2) in quad 1 and (0.3, 0.8) in quad 2. A single larger polygon switches this off for the
    // whole mesh.
    if (pTable->m_bAllTriangles && iWinner == 1)
    {
        outU = 1.0f - t;
        outV = s;
    }
    else if (pTable->m_bAllTriangles && iWinner == 2)
    {
        outU = t;
        outV = 1.0f - s;
    }
    outQuad = unsigned(r.m_iFirstQuad) + iWinner;
    return true;
}

bool SubdivisionLocator::MapDown(const SurfacePoint &cPoint, Mesh *pFiner, int k, SurfacePoint &outPoint) const
{
    const Mesh *pMesh = cPoint.Mesh();
    if (!pMesh || !pFiner || k < 0)
        return false;
    unsigned d = cPoint.FaceIndex();
    float u = cPoint.FaceCoordinates().x, v = cPoint.FaceCoordinates().y;
    // The step from polygons to quads uses up one subdivision; the remaining ones split quads into
    // four.
    if (k > 0 && pMesh->Type() != Topology::typeQuad)
    {
        if (!TriangleToQuad(cPoint, d, u, v))
            return false;
        --k;
    }
    // Each face becomes s by s quads with consecutive numbers. With k = 2, face 5 and (0.6, 0.3),
    // s is 4, the cell is column 2, row 1, the quad is 80 + aTable[6], and the point in it is
    // about (0.4, 0.2).
    const unsigned s = 1u << k;
    // At u = 1 the product equals s, so the clamp keeps the last column and leaves a coordinate of
    // 1 within it.
    const unsigned iColumn = std::min(s - 1, unsigned(std::max(0.0f, float(s) * u)));
    const unsigned iRow = std::min(s - 1, unsigned(std::max(0.0f, float(s) * v)));
    const Store<unsigned int> &aTable = SubdivisionLevel::QuadIndexTable(unsigned(k));
    outPoint.Fill(pFiner, s * s * d + aTable[iColumn + s * iRow], float(s) * u - float(iColumn), float(s) * v - float(iRow));
    return outPoint.Mesh() != nullptr;
}

bool SubdivisionLocator::MapUp(const SurfacePoint &cPoint, int k, SurfacePoint &outPoint) const
{
    const auto *pLevel = dynamic_cast<const SubdivisionLevel *>(cPoint.Mesh());
    const Geometry *pGeometry = pLevel ? pLevel->Geometry() : nullptr;
    SubdivisionLevel *pTarget = pGeometry && k >= 0 ? pGeometry->Level(pLevel->Index() + unsigned(k)) : nullptr;
    if (!pTarget)
    {
        // Clearing the output keeps a caller from reading a point left over from an earlier call.
        outPoint.Fill(nullptr, 0, 0.0f, 0.0f);
        return false;
    }
    return MapDown(cPoint, pTarget, k, outPoint);
}

bool SubdivisionLocator::LocateSurfacePoint(SurfacePoint &cSource, const TargetLocation &cTarget)
{
    // Small overshoots snap to the border: -0.05 becomes 0 and 1.05 becomes 1, while 1.2 stays as
    // it is and is rejected below.
    auto Tolerate = [](float x) { return x > -0.1f && x < 0.0f ? 0.0f : (x > 1.0f && x < 1.1f ? 1.0f : x); };
    float u = Tolerate(cTarget.FaceCoordinates().x), v = Tolerate(cTarget.FaceCoordinates().y);
    // Written as a negated range test so that NaN fails too.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
        return false;
    Mesh *pMesh = cTarget.Mesh();
    const Bakeworks *pExtraction = Extraction();
    if (!pMesh || !pExtraction || cTarget.FaceIndex() >= pMesh->FaceCount())
        return false;
    const int d = pExtraction->CurrentContainer();
    SubdivisionLevel *pSource = d >= 0 ? pExtraction->Source(unsigned(d)) : nullptr;
    if (!pSource)
        return false;

    // How many levels the source is finer than the target (negative when coarser).
    const uint64_t e = pSource->FaceCount();
    uint64_t f = pMesh->FaceCount();
    int n = 0;
    // Walks the target's count towards the source's, one level per pass: 384 against 24 goes 96,
    // 24, giving n = -2. Overshooting the source's count means that no whole number of levels
    // fits.
    for (bool bFirst = true; e != f; bFirst = false)
    {
        if (e < f)
        {
            f /= 4;
            if (f < e)
                return false;
            --n;
        }
        else
        {
            // The recorded count replaces only the first multiplication, since after one step all
            // faces are quads.
            const bool bStored = bFirst && size_t(d) < m_aFirstLevelFaceCounts.size() && m_aFirstLevelFaceCounts[size_t(d)] != 0;
            f = bStored ? uint64_t(m_aFirstLevelFaceCounts[size_t(d)]) : 4 * f;
            if (e < f || f == 0)
                return false;
            ++n;
        }
    }

    unsigned g = cTarget.FaceIndex();
    // The two low bits of a face number tell which quarter of its parent it is. Face 7 at (0.4,
    // 0.6) becomes face 1 at (0.7, 0.8).
    for (; n < 0; ++n)
    {
        u = u / 2.0f + ((g & 1u) != 0 ? 0.5f : 0.0f);
        v = v / 2.0f + ((g & 2u) != 0 ? 0.5f : 0.0f);
        g >>= 2;
    }
    SurfacePoint cPoint;
    // A coarser source also ends up here, because the folding loop has brought n to 0.
    if (n == 0)
    {
        cSource.Fill(pSource, g, u, v);
        return cSource.Mesh() != nullptr;
    }
    cPoint.Fill(pMesh, g, u, v);
    return MapDown(cPoint, pSource, n, cSource);
}

} // namespace kalvex
