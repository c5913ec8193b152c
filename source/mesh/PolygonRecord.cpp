/*
 * Gathers a polygon stored as a fan of triangles into one list of corners and one of side links,
 * and writes such a fan back. The first triangle of a fan is an ordinary one and those after it
 * are marked fake. Link i belongs to the side from corner i to the next corner, so both lists must
 * stay equally long and turn together. Fill builds the record, Rotate changes its starting corner
 * and WriteFan stores it in a mesh.
 */
#include "mesh/PolygonRecord.h"

#include "Error.h"
#include "Topology.h"

#include <QtCore/QCoreApplication>

#include <algorithm>

namespace kalvex::detail {

PolygonRecord::PolygonRecord() : m_aCorners("polygon record corners"), m_aSideLinks("polygon record side links") {}

void PolygonRecord::Append(Store<unsigned int> &aStore, unsigned iValue)
{
    // A value left out would shift every later corner or link and give a corrupt fan, so a
    // store that cannot grow ends the fill with an empty record.
    bool bAdded = false;
    // A refused Add shows up either as the all-ones result or as an out-of-memory Error; both end
    // in the same cleanup below, and other errors pass through.
    try
    {
        bAdded = aStore.Add(iValue) != ~uint32_t(0);
    }
    catch (Error *pError)
    {
        if (pError->Code() != Error::ecOutOfMemory)
            throw;
        pError->Discard();
    }
    if (!bAdded)
    {
        m_aCorners.SetItemCount(0);
        m_aSideLinks.SetItemCount(0);
        m_iCornerCount = 0;
        Error::ThrowBadAlloc();
    }
}

void PolygonRecord::Fill(const Topology &cMesh, unsigned iFirst)
{
    // Checked before anything is cleared, so a wrong call leaves the previous record intact.
    if (iFirst >= cMesh.FaceCount() || cMesh.IsFakeTriangle(iFirst))
        throw new Error(QCoreApplication::translate("XMesh", "Invalid call to Polygon Fill"), Error::ecGeneral,
                        "kalvex::detail::PolygonRecord::Fill", __FILE__, __LINE__);

    m_aCorners.SetItemCount(0);
    m_aSideLinks.SetItemCount(0);
    // The count stays 0 until both lists are complete, so Rotate and WriteFan treat an unfinished
    // record as empty.
    m_iCornerCount = 0;

    Append(m_aCorners, cMesh.TriangleIndex(iFirst, 0));
    Append(m_aCorners, cMesh.TriangleIndex(iFirst, 1));
    Append(m_aSideLinks, cMesh.TriangleAdjacency(iFirst, 2));
    unsigned u = iFirst;
    // Each triangle adds its third corner and its outer side. A pentagon at triangles 10 to 12
    // gives 2 + 3 corners and 1 + 3 + 1 links; the inner diagonals are not recorded.
    for (;;)
    {
        Append(m_aCorners, cMesh.TriangleIndex(u, 2));
        Append(m_aSideLinks, cMesh.TriangleAdjacency(u, 0));
        if (!cMesh.IsFakeTriangle(u + 1))
            break;
        ++u;
    }
    Append(m_aSideLinks, cMesh.TriangleAdjacency(u, 1));
    m_iCornerCount = m_aCorners.ItemCount();
}

// For a triangle side given as iMode, returns the index of the polygon side it lies on, or -1 for
// an inner diagonal or a triangle outside any fan. The record and outFirst are filled even when a
// diagonal gives -1.
int PolygonRecord::FanOfTriangle(const Topology &cMesh, unsigned iTriangle, unsigned iMode, PolygonRecord &cRecord,
                                 unsigned &outFirst)
{
    if (cMesh.Type() != Topology::typeTriangle)
        return -1;
    if (!cMesh.IsFakeTriangle(iTriangle) && !cMesh.IsFakeTriangle(iTriangle + 1))
        return -1;

    unsigned iFirst = iTriangle;
    // Walks back over the fake triangles to the ordinary one that starts the fan.
    while (iFirst > 0 && cMesh.IsFakeTriangle(iFirst))
        --iFirst;
    cRecord.Fill(cMesh, iFirst);
    outFirst = iFirst;

    const unsigned iPosition = iTriangle - iFirst;
    switch (iMode)
    {
    case 0:
        return int(iPosition + 1);
    case 1:
        // Side 1 is an outer side only in the last triangle: in a pentagon, position 2 gives 4,
        // while positions 0 and 1 give -1.
        return iPosition + 3 == cRecord.m_iCornerCount ? int(cRecord.m_iCornerCount - 1) : -1;
    case 2:
        return iPosition == 0 ? 0 : -1;
    default:
        return -1;
    }
}

void PolygonRecord::Rotate(unsigned iAmount)
{
    const unsigned n = m_iCornerCount;
    if (n == 0 || m_aCorners.ItemCount() < n || m_aSideLinks.ItemCount() < n)
        return;
    // new[i] = old[(n + i − a) mod n]: a right rotation by a, done in place.
    const unsigned iShift = iAmount % n;
    if (iShift == 0)
        return;
    // With five corners and a = 2, A B C D E becomes D E A B C; a = 7 does the same.
    std::rotate(m_aCorners.begin(), m_aCorners.begin() + (n - iShift), m_aCorners.begin() + n);
    std::rotate(m_aSideLinks.begin(), m_aSideLinks.begin() + (n - iShift), m_aSideLinks.begin() + n);
}

namespace {

// Sets the side of the triangle and, when the value names a neighbour, that neighbour's side back.
void LinkTriangleSide(Topology &cMesh, unsigned iTriangle, unsigned iSide, unsigned iValue)
{
    cMesh.SetTriangleAdjacency(iTriangle, iSide, iValue);
    // A link packs triangle and side as 3 * triangle + side, so 17 means side 2 of triangle 5.
    if ((iValue & Topology::s_iNoNeighbour) == 0)
        cMesh.SetTriangleAdjacency(iValue / 3, iValue % 3, 3 * iTriangle + iSide);
}

} // namespace

void PolygonRecord::WriteFan(Topology &cMesh, unsigned iFirst) const
{
    const unsigned n = m_iCornerCount;
    if (n < 3 || m_aCorners.ItemCount() < n || m_aSideLinks.ItemCount() < n)
        return;
    // Five corners at iFirst = 10 give the triangles (0, 1, 2), (0, 2, 3) and (0, 3, 4). Triangle
    // 10 links its side 1 to 35, which is side 2 of triangle 11, and that side links back to 31.
    for (unsigned k = 0; k + 2 < n; ++k)
    {
        const unsigned t = iFirst + k;
        const bool bLast = k + 3 == n;
        cMesh.SetTriangleIndex(t, 0, m_aCorners[0]);
        cMesh.SetTriangleIndex(t, 1, m_aCorners[k + 1]);
        cMesh.SetTriangleIndex(t, 2, m_aCorners[k + 2]);
        LinkTriangleSide(cMesh, t, 0, m_aSideLinks[k + 1]);
        LinkTriangleSide(cMesh, t, 1, bLast ? m_aSideLinks[n - 1] : 3 * (t + 1) + 2);
        LinkTriangleSide(cMesh, t, 2, k == 0 ? m_aSideLinks[0] : 3 * (t - 1) + 1);
    }
}

} // namespace kalvex::detail
