// The adjacency build of the concrete mesh: which face lies across each face side, found
// through per-vertex lists of the faces met so far, and the report of open edges and of
// edges shared by more than two faces.
#include "mesh/XMesh.h"
#include "mesh/XMeshText.h"

#include "Error.h"
#include "LogFile.h"
#include "objectmodel/ApplicationServices.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

#include <cstdlib>
#include <memory>
#include <vector>

#include <sys/mman.h>

using namespace kalvex;

namespace {

constexpr uint32_t s_iEmpty = 0xFFFFFFFFu;

struct FreeWork
{
    void operator()(uint32_t *p) const { std::free(p); }
};
using WorkArray = std::unique_ptr<uint32_t[], FreeWork>;

/// A work array of the count, null when it cannot be had. Large ones ask for huge pages:
/// on a million faces the first touch of ordinary pages costs more than the build itself.
WorkArray AllocateWork(size_t iCount)
{
    constexpr size_t s_iHugePage = size_t(2) << 20;
    const size_t iBytes = iCount * sizeof(uint32_t);
    if (iBytes < 2 * s_iHugePage)
        return WorkArray(static_cast<uint32_t *>(std::malloc(iBytes == 0 ? 1 : iBytes)));
    const size_t iRounded = (iBytes + s_iHugePage - 1) & ~(s_iHugePage - 1);
    void *p = std::aligned_alloc(s_iHugePage, iRounded);
    if (p)
        madvise(p, iRounded, MADV_HUGEPAGE);
    return WorkArray(static_cast<uint32_t *>(p));
}

/// Joins sides of g and f that run along the same edge in opposite directions; aF holds
/// f's corners. g was entered into a list before f was visited.
void JoinTriangles(XMesh &cMesh, unsigned g, unsigned f, const unsigned *aF)
{
    const unsigned aG[3] = {cMesh.TriangleIndex(g, 0), cMesh.TriangleIndex(g, 1), cMesh.TriangleIndex(g, 2)};
    for (unsigned i = 0; i < 3; ++i)
        for (unsigned j = 0; j < 3; ++j)
            if (aG[i] == aF[j] && aG[(i + 1) % 3] == aF[(j + 2) % 3])
            {
                // The edge lies opposite corner i − 1 in g and opposite corner j + 1 in f.
                const unsigned iSideG = (i + 2) % 3;
                const unsigned iSideF = (j + 1) % 3;
                cMesh.SetTriangleAdjacency(g, iSideG, 3 * f + iSideF);
                cMesh.SetTriangleAdjacency(f, iSideF, 3 * g + iSideG);
            }
}

void JoinQuads(XMesh &cMesh, unsigned g, unsigned f, const unsigned *aF)
{
    const unsigned aG[4] = {cMesh.QuadIndex(g, 0), cMesh.QuadIndex(g, 1), cMesh.QuadIndex(g, 2), cMesh.QuadIndex(g, 3)};
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned j = 0; j < 4; ++j)
            if (aG[i] == aF[j] && aG[(i + 1) % 4] == aF[(j + 3) % 4])
            {
                // Quad side k runs from corner k to k + 1: side i of g, side j − 1 of f.
                const unsigned iSideF = (j + 3) % 4;
                cMesh.SetQuadAdjacency(g, i, 4 * f + iSideF);
                cMesh.SetQuadAdjacency(f, iSideF, 4 * g + i);
            }
}

/// The warning about t-shapes, with the face list as the box's detail text.
void ShowTShapeWarning(const QString &sDetails)
{
    detail::ApplicationServices::Current().DetailedMessageBox(Kernel::mtWarning, QStringLiteral("Non-manifold topology"),
                                                              detail::XMeshText("There are t-shapes in this mesh."), sDetails);
}

} // namespace

void XMesh::BuildAdjacency(bool bForce)
{
    if (!bForce && m_bAdjacencyValid)
        return;

    const unsigned iSides = SideCount();
    const unsigned iSlots = iSides - 1;
    const unsigned iFaceCount = FaceCount();
    const unsigned iVertexCount = VertexCount();

    AddFaceComponent(compAdjacency);
    if (AdjacencyCount() == 0 && iFaceCount != 0 && !SetAdjacencyCount(iSides * iFaceCount, false, false))
    {
        // Nothing to write the links into: the old links no longer describe the faces.
        m_bAdjacencyValid = false;
        return;
    }

    utils::LogFile::Log(QStringLiteral("Building adjacency."));

    // A vertex index past the vertex list would index the per-vertex lists out of range.
    for (unsigned f = 0; f < iFaceCount; ++f)
        for (unsigned k = 0; k < iSides; ++k)
            if (m_aIndices[iSides * f + k] >= iVertexCount)
            {
                m_bAdjacencyValid = false;
                throw new Error(QStringLiteral("Face %1 uses vertex %2 of %3 vertices")
                                    .arg(f)
                                    .arg(m_aIndices[iSides * f + k])
                                    .arg(iVertexCount),
                                Error::ecGeneral, "XMesh::BuildAdjacency", __FILE__, __LINE__);
            }

    // Each face goes into the lists of its first SideCount − 1 corners only: every side
    // contains one of them, and the lists stay a third or a quarter shorter.
    WorkArray pHeads = AllocateWork(size_t(iVertexCount) * iSlots);
    WorkArray pLinks = AllocateWork(size_t(iFaceCount) * iSlots);
    if (!pHeads || !pLinks)
        return;
    std::fill_n(pHeads.get(), size_t(iVertexCount) * iSlots, s_iEmpty);

    const bool bQuads = Type() != typeTriangle;
    for (unsigned f = 0; f < iFaceCount; ++f)
        for (unsigned s = 0; s < iSides; ++s)
            if (bQuads)
                SetQuadAdjacency(f, s, s_iEmpty);
            else
                SetTriangleAdjacency(f, s, s_iEmpty);

    detail::ApplicationServices &cServices = detail::ApplicationServices::Current();
    cServices.ProgressStart(detail::XMeshText("calculating adjacency..."), iFaceCount / 16, iFaceCount / 800);

    for (unsigned f = 0; f < iFaceCount; ++f)
    {
        if (f % 16 == 0)
            cServices.ProgressAdd();
        unsigned aF[4];
        for (unsigned c = 0; c < iSides; ++c)
            aF[c] = m_aIndices[iSides * f + c];
        for (unsigned c = 0; c < iSides; ++c)
        {
            const unsigned v = aF[c];
            uint32_t *pVertexHeads = pHeads.get() + size_t(v) * iSlots;
            for (unsigned k = 0; k < iSlots; ++k)
                for (uint32_t g = pVertexHeads[k]; g != s_iEmpty; g = pLinks[size_t(g) * iSlots + k])
                    if (bQuads)
                        JoinQuads(*this, g, f, aF);
                    else
                        JoinTriangles(*this, g, f, aF);
            if (c < iSlots)
            {
                pLinks[size_t(f) * iSlots + c] = pVertexHeads[c];
                pVertexHeads[c] = f;
            }
        }
    }

    pHeads.reset();
    pLinks.reset();
    m_bAdjacencyValid = true;
    m_iOpenEdgeCount = 0;

    // A side whose neighbour does not link back was overwritten by a third face on its edge.
    unsigned iInconsistent = 0;
    std::vector<unsigned> aReported;
    for (unsigned f = 0; f < iFaceCount; ++f)
        for (unsigned s = 0; s < iSides; ++s)
        {
            const unsigned a = bQuads ? QuadAdjacency(f, s) : TriangleAdjacency(f, s);
            if (a & s_iNoNeighbour)
            {
                ++m_iOpenEdgeCount;
                continue;
            }
            const unsigned b = bQuads ? QuadAdjacency(a / iSides, a % iSides) : TriangleAdjacency(a / iSides, a % iSides);
            if (b / iSides != f)
            {
                ++iInconsistent;
                aReported.push_back(f);
            }
        }

    if (iInconsistent != 0)
    {
        utils::LogFile::Log(
            QStringLiteral(" Number of corrupt edges (which are shared by more than two polygons): %1\n").arg(iInconsistent));
        m_bHasTShape = true;
    }
    utils::LogFile::Log(QStringLiteral(" Number of open edges: %1\n").arg(m_iOpenEdgeCount));
    cServices.ProgressEnd();

    if (!aReported.empty())
    {
        QStringList aNumbers;
        aNumbers.reserve(qsizetype(aReported.size()));
        for (unsigned f : aReported)
            aNumbers.append(QString::number(f));
        ShowTShapeWarning(detail::XMeshText("There are t-shapes around these faces: ") + aNumbers.join(QStringLiteral(", ")) +
                          QLatin1Char('.'));
    }
}
