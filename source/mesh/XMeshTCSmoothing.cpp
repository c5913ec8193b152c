// One relaxation pass over the texture coordinates of the concrete mesh: every coordinate
// inside a UV shell moves to the mean of itself and the coordinates joined to it, while
// coordinates on seams and open borders stay. On a mesh whose faces are a subset of its
// recorded faces the coordinates from before the pass are kept, and the next pass starts
// from them again, so repeated passes do not drift.
#include "mesh/XMesh.h"

#include "Error.h"
#include "mesh/StoreGrowth.h"
#include "mesh/TCSmoother.h"

#include <QtCore/QCoreApplication>

#include <algorithm>

using namespace kalvex;

namespace {

const char *const s_pFunction = "XMesh::SmoothTextureCoordinates";

[[noreturn]] void ThrowNotEnoughMemory()
{
    throw new Error(QStringLiteral("Not enough memory"), Error::ecGeneral, s_pFunction, __FILE__, __LINE__);
}

/// Corners at the start and the end of side s: quad side s runs from corner s to s + 1,
/// triangle side s (opposite corner s) from corner s + 1 to s + 2. The face across runs the
/// side the other way, so its start corner matches this side's end corner.
inline unsigned SideStart(bool bQuads, unsigned s)
{
    return bQuads ? s : (s + 1) % 3;
}
inline unsigned SideEnd(bool bQuads, unsigned s)
{
    return bQuads ? (s + 1) % 4 : (s + 2) % 3;
}

} // namespace

void XMesh::SmoothTextureCoordinates(float)
{
    if ((FaceComponents() & compTCI) == 0 || TCCount() == 0)
        throw new Error(QCoreApplication::translate("XMesh", "Mesh has no texture coordinates"), Error::ecGeneral,
                        s_pFunction, __FILE__, __LINE__);

    // The recorded count is what the pass works on; it never reaches past the stored coordinates.
    const unsigned m = std::min(m_iRecordedTCCount, TCCount());
    const bool bQuads = Type() != typeTriangle;
    const unsigned iSides = SideCount();
    const unsigned iFaceCount = FaceCount();

    // Every step that can fail comes first, so that a failure leaves the coordinates as they were.
    Store<bool> aFixed;
    if (!detail::GrowStore(aFixed, m, false))
        throw new Error(QStringLiteral("%1: %2").arg(QLatin1String(s_pFunction),
                                                     QCoreApplication::translate("XMesh", "Out of memory")),
                        Error::ecGeneral, s_pFunction, __FILE__, __LINE__);
    std::fill(aFixed.begin(), aFixed.end(), false);

    // The walk and the seam test read the side links; a mesh without them gets them first.
    if (AdjacencyCount() < iSides * iFaceCount)
    {
        BuildAdjacency(true);
        if (AdjacencyCount() < iSides * iFaceCount)
            ThrowNotEnoughMemory();
    }

    detail::TCSmoother cSmoother(*this);

    // A coordinate stays where a side is open or where the face across continues with other
    // coordinates at either end (a UV seam).
    auto fCornerTC = [&](unsigned f, unsigned k) { return bQuads ? QuadTCI(f, k) : TriangleTCI(f, k); };
    auto fFix = [&](unsigned t) {
        if (t < m)
            aFixed[t] = true;
    };
    for (unsigned f = 0; f < iFaceCount; ++f)
        for (unsigned s = 0; s < iSides; ++s)
        {
            const unsigned iStart = fCornerTC(f, SideStart(bQuads, s));
            const unsigned iEnd = fCornerTC(f, SideEnd(bQuads, s));
            const unsigned a = bQuads ? QuadAdjacency(f, s) : TriangleAdjacency(f, s);
            bool bBorder = (a & s_iNoNeighbour) != 0;
            if (!bBorder)
            {
                const unsigned g = a / iSides, r = a % iSides;
                bBorder = fCornerTC(g, SideEnd(bQuads, r)) != iStart || fCornerTC(g, SideStart(bQuads, r)) != iEnd;
            }
            if (bBorder)
            {
                fFix(iStart);
                fFix(iEnd);
            }
        }

    const bool bSave = iFaceCount < m_iRecordedFaceCount;
    const bool bReuseSaved = bSave && m_aUnsmoothedTCs.ItemCount() == m;
    Store<TC> aSaved("mesh unsmoothed TCs");
    if (bSave && !bReuseSaved && !detail::GrowStore(aSaved, m, false))
        ThrowNotEnoughMemory();
    Store<TC> aNew;
    if (!detail::GrowStore(aNew, m, false))
        ThrowNotEnoughMemory();
    std::fill(aNew.begin(), aNew.end(), TC(0.0f, 0.0f));

    // Start again from the coordinates saved by the previous pass, then save them (again).
    if (m_aUnsmoothedTCs.ItemCount() != 0)
    {
        const unsigned iRestore = std::min(m_aUnsmoothedTCs.ItemCount(), TCCount());
        for (unsigned i = 0; i < iRestore; ++i)
            VertexTC(i) = m_aUnsmoothedTCs[i];
        if (!bReuseSaved)
            m_aUnsmoothedTCs.Clear();
    }
    if (bSave)
    {
        if (!bReuseSaved)
            m_aUnsmoothedTCs = aSaved;
        for (unsigned i = 0; i < m; ++i)
            m_aUnsmoothedTCs[i] = VertexTC(i);
    }

    for (unsigned f = 0; f < iFaceCount; ++f)
        for (unsigned k = 0; k < iSides; ++k)
        {
            const unsigned t = fCornerTC(f, k);
            if (t >= m)
                continue;
            const unsigned v = bQuads ? QuadIndex(f, k) : TriangleIndex(f, k);
            cSmoother.m_iCentre = t;
            cSmoother.m_cSum = TC(0.0f, 0.0f);
            cSmoother.m_iCount = 0;
            cSmoother.ProcessAdjacentVertex(v, f);
            const unsigned n = EnumerateAdjacentVertices(&cSmoother, v, f);
            // Only where every face around the vertex continues the shell is the mean taken.
            if (!cSmoother.m_bBorder && cSmoother.m_iCount == n + 1)
                aNew[t] = cSmoother.m_cSum / float(cSmoother.m_iCount);
            else
                aNew[t] = VertexTC(t);
        }

    for (unsigned i = 0; i < m; ++i)
        if (!aFixed[i])
            VertexTC(i) = aNew[i];
}
