#include "brush/Operations/SculptLayerData.h"

#include "Error.h"
#include "Stream.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "mesh/XGeometry.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Operations {

namespace {

constexpr char s_pTemporaryName[] = "sculptlayeroperation storelayerdata tmp";

} // namespace

bool SculptLayerData::Append(Records &aRecords)
{
    try
    {
        m_aEntries.emplace_back();
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
    // Store assignment takes the items over: the records are not copied a second time.
    m_aEntries.back().m_aRecords = aRecords;
    return true;
}

void SculptLayerData::StoreFrom(const Layer3D &cLayer, const kalvex::XGeometry &cGeometry)
{
    m_aEntries.clear();
    try
    {
        m_aEntries.reserve(cGeometry.LevelCount());
        for (unsigned i = 0; i < cGeometry.LevelCount(); ++i)
        {
            const LayerLevel *pData = cLayer.FindLayerLevel(cGeometry.GetLevel(i));
            if (!pData)
                return;
            const uint32_t iCount = pData->VertexCount();
            Records aCopy(true, s_pTemporaryName);
            if (!aCopy.SetItemCount(iCount, false))
                return;
            if (iCount)
                std::memcpy(aCopy.Items(), pData->m_aRecords.Items(), size_t(iCount) * sizeof(kalvex::LayerVertexData));
            if (!Append(aCopy))
                return;
        }
    }
    catch (kalvex::Error *pError)
    {
        if (pError->Code() != kalvex::Error::ecOutOfMemory)
            throw;
        // What was stored so far stays: the levels below the one that ran out.
        pError->Discard();
    }
    catch (const std::bad_alloc &)
    {
        // The entry list itself could not grow: the storing ends as for any refused size.
    }
}

void SculptLayerData::RestoreInto(Layer3D &cLayer, const kalvex::XGeometry &cGeometry) const
{
    if (m_aEntries.empty())
        return;
    for (unsigned i = 0; i < cGeometry.LevelCount(); ++i)
    {
        LayerLevel *pData = cLayer.FindLayerLevel(cGeometry.GetLevel(i));
        if (!pData)
            continue;
        if (i >= m_aEntries.size())
        {
            pData->SetVertexCount(0);
            continue;
        }
        const Records &aRecords = m_aEntries[i].m_aRecords;
        // The entry came from a file: records out of vertex order, or naming no vertex of the
        // level, would break the level's walks over them, so such an entry is not taken.
        const uint32_t iVertices = cGeometry.GetLevel(i)->VertexCount();
        const auto IsOutside = [iVertices](const kalvex::LayerVertexData &r) { return r.m_iVertex >= iVertices; };
        const auto InOrder = [](const kalvex::LayerVertexData &a, const kalvex::LayerVertexData &b) {
            return a.m_iVertex < b.m_iVertex;
        };
        if (std::any_of(aRecords.begin(), aRecords.end(), IsOutside) ||
            !std::is_sorted(aRecords.begin(), aRecords.end(), InOrder))
        {
            pData->SetVertexCount(0);
            continue;
        }
        pData->SetVertexCount(aRecords.ItemCount());
        if (aRecords.ItemCount())
            std::memcpy(pData->m_aRecords.Items(), aRecords.Items(),
                        size_t(aRecords.ItemCount()) * sizeof(kalvex::LayerVertexData));
    }
}

void SculptLayerData::Write(kalvex::Stream &cStream) const
{
    cStream << int32_t(m_aEntries.size());
    for (const LevelEntry &cEntry : m_aEntries)
    {
        const Records &aRecords = cEntry.m_aRecords;
        cStream << int32_t(aRecords.ItemCount());
        if (aRecords.ItemCount())
            cStream.Write(aRecords.Items(), uint64_t(aRecords.ItemCount()) * sizeof(kalvex::LayerVertexData));
    }
}

void SculptLayerData::Read(kalvex::Stream &cStream)
{
    m_aEntries.clear();
    int32_t iEntries = 0;
    cStream >> iEntries;
    if (iEntries < 0)
    {
        cStream.ReportCorruption();
        return;
    }
    // Each entry takes at least its 4-byte count.
    cStream.RequireBytes(uint64_t(iEntries) * sizeof(int32_t));
    for (int32_t i = 0; i < iEntries; ++i)
    {
        int32_t iCount = 0;
        cStream >> iCount;
        if (iCount < 0)
        {
            cStream.ReportCorruption();
            return;
        }
        cStream.RequireBytes(uint64_t(iCount) * sizeof(kalvex::LayerVertexData));
        Records aRecords(true, s_pTemporaryName);
        if (!aRecords.SetItemCount(uint32_t(iCount), false) || !Append(aRecords))
            kalvex::Error::ThrowBadAlloc();
        Records &aEntry = m_aEntries.back().m_aRecords;
        if (iCount)
            cStream.Read(aEntry.Items(), uint64_t(iCount) * sizeof(kalvex::LayerVertexData));
    }
}

} // namespace Operations
