// The curve's stream record. Fields arrived with stream versions: the placement with 132, the
// visible flag and the pressure curve with 133, the closed flag with 155, the lookup table
// with 157 and the tree-node part with 328; version 132 alone carries an older block of
// falloff points that is read and dropped.
#include "NURBSCurve.h"

#include "Error.h"
#include "Stream.h"

#include <cstdint>

namespace kalvex {
namespace {

// The older falloff block never held more points than this.
constexpr int32_t s_iMaxOldFalloffPoints = 64;
constexpr uint64_t s_iOldFalloffPointBytes = 7 * 4;

int32_t ReadCount(Stream &cStream)
{
    cStream.RequireBytes(4);
    int32_t iCount = 0;
    cStream.Read(&iCount, 4);
    return iCount;
}

// Reads a counted block of items into the store: exactly the stored count, reallocated only
// when the store holds fewer. A negative count or one the stream cannot hold is corruption.
template <class T>
void ReadItems(Stream &cStream, Store<T> &aStore)
{
    const int32_t iCount = ReadCount(cStream);
    if (iCount < 0)
        cStream.ReportCorruption();
    cStream.RequireBytes(uint64_t(iCount) * sizeof(T));
    if (!aStore.SetItemCount(uint32_t(iCount), false))
        Error::ThrowBadAlloc();
    if (iCount)
        cStream.Read(aStore.Items(), uint64_t(iCount) * sizeof(T));
}

template <class T>
void WriteItems(Stream &cStream, const Store<T> &aStore)
{
    const int32_t iCount = int32_t(aStore.ItemCount());
    cStream.Write(&iCount, 4);
    if (iCount)
        cStream.Write(aStore.Items(), uint64_t(iCount) * sizeof(T));
}

// The lookup table: its count, then each value written or read by itself.
void SerializeTable(Stream &cStream, Store<float> &aTable)
{
    if (cStream.IsStoring())
    {
        const int32_t iCount = int32_t(aTable.ItemCount());
        cStream.Write(&iCount, 4);
        for (float fValue : aTable)
            cStream.Write(&fValue, 4);
        return;
    }
    const int32_t iCount = ReadCount(cStream);
    if (iCount < 0)
        cStream.ReportCorruption();
    cStream.RequireBytes(uint64_t(iCount) * 4);
    if (!aTable.SetItemCount(uint32_t(iCount), false))
        Error::ThrowBadAlloc();
    for (float &fValue : aTable)
        cStream.Read(&fValue, 4);
}

} // namespace

void NURBSCurve::Serialize(Stream &cStream)
{
    SerializeRecord(cStream, 0);
}

void NURBSCurve::SerializeRecord(Stream &cStream, int iDepth)
{
    const bool bStoring = cStream.IsStoring();
    cStream == m_sListName;
    if (bStoring)
    {
        const int32_t iCount = int32_t(m_aCPs.ItemCount());
        cStream << int32_t(m_iDegree) << iCount << m_fTotalLength;
        WriteItems(cStream, m_aCPs);
        WriteItems(cStream, m_aKnots);
    }
    else
    {
        // Degree and count are taken only with points and knots that fit them: evaluation
        // indexes the stores by them. Anything else leaves the curve empty with its degree.
        int32_t iDegree = 0;
        int32_t iCount = 0;
        float fTotalLength = 0.0f;
        cStream >> iDegree >> iCount >> fTotalLength;
        try
        {
            ReadItems(cStream, m_aCPs);
            ReadItems(cStream, m_aKnots);
        }
        catch (Error *)
        {
            ClearShape();
            throw;
        }
        const int64_t iKnots = int64_t(m_aKnots.ItemCount());
        const int64_t iExpected = int64_t(iCount) + int64_t(iDegree) + 1;
        if (iDegree < 0 || iCount != int(m_aCPs.ItemCount()) || (iKnots != iExpected && !(iCount == 0 && iKnots == 0)))
        {
            ClearShape();
            cStream.ReportCorruption();
        }
        m_iDegree = iDegree;
        m_iCount = iCount;
        m_fTotalLength = fTotalLength;
    }

    if (!cStream.IsOlderThan(132))
    {
        cStream == m_aPosition[0];
        cStream == m_aPosition[1];
        cStream == m_fRotation;
        cStream == m_fScale;
    }
    if (!bStoring && !cStream.IsOlderThan(132) && cStream.IsOlderThan(133))
    {
        const int32_t iOldPoints = ReadCount(cStream);
        if (iOldPoints < 0 || iOldPoints > s_iMaxOldFalloffPoints)
            cStream.ReportCorruption();
        const uint64_t iBytes = uint64_t(iOldPoints) * s_iOldFalloffPointBytes;
        cStream.RequireBytes(iBytes);
        cStream.SetCurrentPosition(cStream.CurrentPosition() + iBytes);
    }

    if (!cStream.IsOlderThan(133))
    {
        cStream == m_bVisible;
        // A pressure curve has no pressure curve of its own.
        bool bHasPressureCurve = iDepth == 0 && m_pPressureCurve != nullptr;
        cStream == bHasPressureCurve;
        if (bHasPressureCurve)
        {
            if (iDepth > 0)
                cStream.ReportCorruption();
            if (!m_pPressureCurve)
                m_pPressureCurve = new NURBSCurve(3, false);
            m_pPressureCurve->SerializeRecord(cStream, iDepth + 1);
        }
    }
    if (!cStream.IsOlderThan(155))
        cStream == m_bClosed;
    if (!cStream.IsOlderThan(157))
    {
        cStream == m_bPrecalculate;
        SerializeTable(cStream, m_aPrecalc);
    }
    if (!cStream.IsOlderThan(328))
        TreeNode::Serialize(cStream);
}

} // namespace kalvex
