// The cached boxes around the concrete mesh's texture coordinates (exact, and widened to
// whole tiles) and the guarded lookup of one face corner's coordinate.
#include "mesh/XMesh.h"

#include "Error.h"
#include "objectmodel/ApplicationServices.h"

#include <QtCore/QCoreApplication>

#include <cmath>

using namespace kalvex;

namespace {

/// Coordinates closer than this to a whole number count as lying on it, and a smaller span
/// counts as no span.
constexpr float s_fTolerance = 0.0001f;

/// The whole number below the minimum, a minimum just above a whole number included.
float TileLow(float fMin)
{
    const float fLow = std::trunc(fMin);
    return (fMin < 0.0f && fLow - fMin > s_fTolerance) ? fLow - 1.0f : fLow;
}

/// The whole number above the maximum, a maximum just above a whole number excluded.
float TileHigh(float fMax)
{
    const float fHigh = std::trunc(fMax);
    return fMax - fHigh > s_fTolerance ? fHigh + 1.0f : fHigh;
}

} // namespace

AxisAlignedBoundingBox XMesh::TCBoundingBox()
{
    return TCBox(true);
}

const AxisAlignedBoundingBox &XMesh::TCBox(bool bForce)
{
    if (m_cTCBoundingBox.IsEmpty() || bForce)
    {
        m_cTCBoundingBox.Reset();
        CalculateTCBounds();
    }
    return m_cTCBoundingBox;
}

const AxisAlignedBoundingBox &XMesh::IntegerTCBox(bool bForce)
{
    if (m_cIntegerTCBoundingBox.IsEmpty() || bForce)
    {
        m_cIntegerTCBoundingBox.Reset();
        CalculateTCBounds();
    }
    return m_cIntegerTCBoundingBox;
}

bool XMesh::CalculateTCBounds()
{
    // The recorded count is what the mesh was sized for; never scan past the coordinates held.
    const unsigned n = std::min(m_iRecordedTCCount, m_aTC.Capacity());
    detail::ApplicationServices &cServices = detail::ApplicationServices::Current();
    cServices.ProgressStart(QCoreApplication::translate("XMesh", "calculating tc bounds..."), n / 16, n / 16 / 100);

    float fMinU = 10000000000.0f, fMinV = 10000000000.0f;
    float fMaxU = -10000000000.0f, fMaxV = -10000000000.0f;
    const TC *pCoordinates = m_aTC.Items();
    // Blocks of 16 between progress steps keep the inner loop free of calls.
    for (unsigned iBlock = 0; iBlock < n; iBlock += 16)
    {
        cServices.ProgressAdd();
        const unsigned iEnd = std::min(n, iBlock + 16);
        for (unsigned i = iBlock; i < iEnd; ++i)
        {
            const float u = pCoordinates[i].u, v = pCoordinates[i].v;
            fMinU = u < fMinU ? u : fMinU;
            fMaxU = u > fMaxU ? u : fMaxU;
            fMinV = v < fMinV ? v : fMinV;
            fMaxV = v > fMaxV ? v : fMaxV;
        }
    }

    if (fMaxU - fMinU < s_fTolerance || fMaxV - fMinV < s_fTolerance)
    {
        const AxisAlignedBoundingBox cUnit(Vector(0.0f, 0.0f, 0.0f), Vector(1.0f, 1.0f, 0.0f));
        m_cTCBoundingBox = cUnit;
        m_cIntegerTCBoundingBox = cUnit;
        cServices.ProgressEnd();
        return false;
    }
    m_cTCBoundingBox = AxisAlignedBoundingBox(Vector(fMinU, fMinV, 0.0f), Vector(fMaxU, fMaxV, 0.0f));
    m_cIntegerTCBoundingBox = AxisAlignedBoundingBox(Vector(TileLow(fMinU), TileLow(fMinV), 0.0f),
                                                     Vector(TileHigh(fMaxU), TileHigh(fMaxV), 0.0f));
    cServices.ProgressEnd();
    return true;
}

TC &XMesh::FaceVertexTC(unsigned iFace, unsigned iCorner)
{
    if (!HasTC())
        throw new Error(QCoreApplication::translate("XMesh", "Mesh has no texture coordinates"), Error::ecGeneral, nullptr,
                        nullptr, 0);
    const unsigned iSides = SideCount();
    // Face and corner are checked too: the TC index store is read at them.
    if (iFace >= FaceCount() || iCorner >= iSides || m_aTCI[iSides * iFace + iCorner] >= TCCount())
        throw new Error(QCoreApplication::translate("XMesh", "Invalid texture coordinate index"), Error::ecGeneral, nullptr,
                        nullptr, 0);
    return m_aTC[m_aTCI[iSides * iFace + iCorner]];
}
