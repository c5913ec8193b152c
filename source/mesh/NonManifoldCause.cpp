/*
 * Searches a mesh for the reason its faces cannot be subdivided and words the refusal for the
 * user. Three finders run from the simplest defect to the most general, and the first that
 * succeeds decides the answer. Later finders rely on the earlier ones having found nothing. Two of
 * them sort a temporary list so that equal faces or edges become neighbours, which avoids
 * comparing every pair of faces.
 */
#include "mesh/NonManifoldCause.h"

#include "mesh/XMesh.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace kalvex::detail {
namespace {

using Corners = std::array<unsigned, 4>;

unsigned SideCount(const XMesh &cMesh)
{
    // Any type other than quad is read as triangles.
    return cMesh.Type() == Topology::typeQuad ? 4 : 3;
}

Corners FaceCorners(const XMesh &cMesh, unsigned f, unsigned iSides)
{
    // Corners not in use get the all-ones value, so two triangles compare equal in the fourth
    // place.
    Corners aCorners{~0u, ~0u, ~0u, ~0u};
    for (unsigned k = 0; k < iSides; ++k)
        aCorners[k] = iSides == 4 ? cMesh.QuadIndex(f, k) : cMesh.TriangleIndex(f, k);
    return aCorners;
}

// Compares each pair of corners within a face, so opposite corners of a quad count too: (4, 7, 4,
// 9) is reported with vertex 4. Faces are visited in ascending order, so the first hit has the
// lowest number.
bool FindRepeatedVertex(const XMesh &cMesh, unsigned iSides, NonManifoldCause &outCause)
{
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
    {
        const Corners aCorners = FaceCorners(cMesh, f, iSides);
        for (unsigned i = 0; i < iSides; ++i)
            for (unsigned j = i + 1; j < iSides; ++j)
                if (aCorners[i] == aCorners[j])
                {
                    outCause = {NonManifoldCause::Kind::RepeatedVertex, f, 0, aCorners[i], 0};
                    return true;
                }
    }
    return false;
}

// Sorting the corners makes the comparison blind to winding and starting corner: (3, 1, 2) and (2,
// 3, 1) both become (1, 2, 3).
bool FindSameCorners(const XMesh &cMesh, unsigned iSides, NonManifoldCause &outCause)
{
    struct Entry
    {
        Corners m_aSorted;
        unsigned m_iFace;
    };
    std::vector<Entry> aEntries;
    aEntries.reserve(cMesh.FaceCount());
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
    {
        Corners aSorted = FaceCorners(cMesh, f, iSides);
        // Unused corners hold the largest index, so sorting all four keeps them last.
        std::sort(aSorted.begin(), aSorted.end());
        aEntries.push_back({aSorted, f});
    }
    // Ties go by face number, so the first pair of a run holds its two lowest faces.
    std::sort(aEntries.begin(), aEntries.end(), [](const Entry &a, const Entry &b) {
        return a.m_aSorted != b.m_aSorted ? a.m_aSorted < b.m_aSorted : a.m_iFace < b.m_iFace;
    });
    bool bFound = false;
    // Runs come in corner order, not face order, so the search goes on after a hit and keeps the
    // lowest face. For faces 2, 5 and 9 on the same corners, the pair (2, 5) is kept, since 5 is
    // not below 2.
    for (size_t i = 1; i < aEntries.size(); ++i)
        if (aEntries[i].m_aSorted == aEntries[i - 1].m_aSorted && (!bFound || aEntries[i - 1].m_iFace < outCause.m_iFace))
        {
            outCause = {NonManifoldCause::Kind::SameCorners, aEntries[i - 1].m_iFace, aEntries[i].m_iFace, 0, 0};
            bFound = true;
        }
    return bFound;
}

// Counts how many faces use each edge. No face may repeat a vertex here, which FindRepeatedVertex
// has ruled out: the sides of one face are then different edges, and three equal entries mean
// three different faces.
bool FindSharedEdge(const XMesh &cMesh, unsigned iSides, NonManifoldCause &outCause)
{
    struct Side
    {
        uint64_t m_iEdge; ///< lower vertex in the high half, higher vertex in the low half
        unsigned m_iFace;
    };
    std::vector<Side> aSides;
    aSides.reserve(size_t(cMesh.FaceCount()) * iSides);
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
    {
        const Corners aCorners = FaceCorners(cMesh, f, iSides);
        for (unsigned k = 0; k < iSides; ++k)
        {
            // The modulo closes the outline: in a quad, side 3 runs from corner 3 back to corner
            // 0.
            const unsigned a = aCorners[k], b = aCorners[(k + 1) % iSides];
            aSides.push_back({(uint64_t(std::min(a, b)) << 32) | std::max(a, b), f});
        }
    }
    std::sort(aSides.begin(), aSides.end(),
              [](const Side &a, const Side &b) { return a.m_iEdge != b.m_iEdge ? a.m_iEdge < b.m_iEdge : a.m_iFace < b.m_iFace; });
    bool bFound = false;
    // Two equal entries are a normal inner edge; a third, two places further on, is one too many.
    // Only the start of a run counts, as it has the lowest face. Writing i + 2 on the left keeps
    // the bound from wrapping when there are fewer than three sides.
    for (size_t i = 0; i + 2 < aSides.size(); ++i)
        if (aSides[i].m_iEdge == aSides[i + 2].m_iEdge && (i == 0 || aSides[i - 1].m_iEdge != aSides[i].m_iEdge) &&
            (!bFound || aSides[i].m_iFace < outCause.m_iFace))
        {
            // Unpacks the key again: the lower vertex from the high half, the higher one from the
            // low half.
            outCause = {NonManifoldCause::Kind::SharedEdge, aSides[i].m_iFace, 0, unsigned(aSides[i].m_iEdge >> 32),
                        unsigned(aSides[i].m_iEdge & 0xFFFFFFFFu)};
            bFound = true;
        }
    return bFound;
}

QString CauseTr(const char *pText)
{
    // The context string is part of the lookup key, so changing it would lose the existing
    // translations.
    return QCoreApplication::translate("XSubdivisionLevel", pText);
}

} // namespace

NonManifoldCause FindNonManifoldCause(const XMesh &cMesh)
{
    const unsigned iSides = SideCount(cMesh);
    NonManifoldCause cCause;
    // Each finder writes cCause only when it succeeds, so a failed one leaves nothing behind for
    // the next.
    if (FindRepeatedVertex(cMesh, iSides, cCause) || FindSameCorners(cMesh, iSides, cCause) ||
        FindSharedEdge(cMesh, iSides, cCause))
        return cCause;
    return {};
}

QString NonManifoldRefusal(const NonManifoldCause &cCause)
{
    switch (cCause.m_eKind)
    {
    case NonManifoldCause::Kind::RepeatedVertex:
        return CauseTr("Cannot subdivide this mesh: face %1 uses vertex %2 at two of its corners.")
            .arg(cCause.m_iFace)
            .arg(cCause.m_iVertex);
    case NonManifoldCause::Kind::SameCorners:
        return CauseTr("Cannot subdivide this mesh: faces %1 and %2 lie on the same corners.")
            .arg(cCause.m_iFace)
            .arg(cCause.m_iOtherFace);
    case NonManifoldCause::Kind::SharedEdge:
        // Each arg fills the lowest marker left, so the order here is vertex, other vertex, face,
        // unlike the first message, which starts with the face.
        return CauseTr("Cannot subdivide meshes with edges shared by more than two polygons! The edge from vertex %1 to "
                       "vertex %2 of face %3 is one.")
            .arg(cCause.m_iVertex)
            .arg(cCause.m_iOtherVertex)
            .arg(cCause.m_iFace);
    case NonManifoldCause::Kind::None:
        break;
    }
    return CauseTr("Cannot subdivide meshes with edges shared by more than two polygons!");
}

} // namespace kalvex::detail
