#include "mesh/LayerLevel.h"
#include "mesh/ValidityError.h"

#include "Error.h"
#include "LogFile.h"
#include "Map.h"
#include "MeshRenderer.h"
#include "Stream.h"
#include "objectmodel/DialogServices.h"
#include "mesh/Layer3D.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace kalvex {
template class Array<LayerVertexData>;
template class Store<LayerVertexData>;
} // namespace kalvex

using kalvex::Error;
using kalvex::Vector;

namespace {

/// A layer vertex index that names no record: refused before anything changes.
[[noreturn]] void ThrowNoRecord(const char *pFunction, uint32_t iLine)
{
    throw new Error(QStringLiteral("Layer vertex index names no record"), Error::ecGeneral, pFunction, __FILE__, iLine);
}

[[noreturn]] void ThrowInvalidLevel(const char *pMessage, uint32_t iLine)
{
    kalvex::detail::ThrowInvalid("LayerLevel::CheckValidity", "Object", pMessage, iLine);
}

/// Sorts the records ascending by vertex taken as a signed 32-bit value: a least significant
/// digit radix sort (bytes of the vertex with its sign bit flipped), with the scratch space
/// given. Bytes that are the same in every record are skipped. Answers the buffer that holds
/// the sorted records: the input or the scratch.
LayerLevel::VertexData *RadixSortByVertex(LayerLevel::VertexData *pRecords, LayerLevel::VertexData *pScratch, uint32_t iCount)
{
    auto Key = [](const LayerLevel::VertexData &cRecord) { return cRecord.m_iVertex ^ 0x80000000u; };
    std::vector<uint32_t> aCounts(4 * 256, 0);
    for (uint32_t i = 0; i < iCount; ++i)
    {
        const uint32_t iKey = Key(pRecords[i]);
        for (int b = 0; b < 4; ++b)
            ++aCounts[size_t(b) * 256 + ((iKey >> (8 * b)) & 0xFF)];
    }
    LayerLevel::VertexData *pFrom = pRecords, *pTo = pScratch;
    for (int b = 0; b < 4; ++b)
    {
        uint32_t *pCounts = aCounts.data() + size_t(b) * 256;
        if (std::find(pCounts, pCounts + 256, iCount) != pCounts + 256)
            continue;
        uint32_t iStart = 0;
        for (int d = 0; d < 256; ++d)
            iStart += std::exchange(pCounts[d], iStart);
        for (uint32_t i = 0; i < iCount; ++i)
            pTo[pCounts[(Key(pFrom[i]) >> (8 * b)) & 0xFF]++] = pFrom[i];
        std::swap(pFrom, pTo);
    }
    return pFrom;
}

} // namespace

LayerLevel::LayerLevel() : m_aRecords("layer data"), m_aPending("temporary layer data")
{
}

LayerLevel::~LayerLevel()
{
    // One entry at a time rather than by recursion through next, which a long list (or a
    // circle of links from a damaged file) would turn into a deep or endless descent.
    QSet<const LayerLevel *> aSeen{this};
    LayerLevel *pEntry = m_pNext;
    m_pNext = nullptr;
    while (pEntry && !aSeen.contains(pEntry))
    {
        aSeen.insert(pEntry);
        LayerLevel *pFollowing = pEntry->m_pNext;
        pEntry->m_pNext = nullptr;
        delete pEntry;
        pEntry = pFollowing;
    }
}

bool LayerLevel::Visible() const
{
    return m_pLayer ? m_pLayer->Visible() : TreeNode::Visible();
}

void LayerLevel::SetVisible(bool bVisible)
{
    if (m_pLayer)
        m_pLayer->SetVisible(bVisible);
    else
        TreeNode::SetVisible(bVisible);
}

void LayerLevel::SetName(const QString &sName)
{
    if (m_pLayer)
        m_pLayer->SetName(sName);
    else
        LayerMeshData::SetName(sName);
}

QString LayerLevel::Name() const
{
    return m_pLayer ? m_pLayer->Name() : LayerMeshData::Name();
}

kalvex::Mesh *LayerLevel::Mesh() const
{
    return m_pLevel;
}

void LayerLevel::SetTransparency(float fTransparency)
{
    if (m_pLayer)
        m_pLayer->ChangeTransparency(fTransparency, true, false);
}

float LayerLevel::Transparency() const
{
    return m_pLayer ? m_pLayer->Transparency() : m_fTransparency;
}

unsigned LayerLevel::LayerVertexIndex(unsigned iMeshVertex, bool bCreate)
{
    const VertexData *pRecords = m_aRecords.Items();
    uint32_t iLow = 0, iHigh = m_iRecordCount;
    while (iLow < iHigh)
    {
        const uint32_t iMiddle = (iLow + iHigh) / 2;
        const uint32_t iVertex = pRecords[iMiddle].m_iVertex;
        if (iVertex == iMeshVertex)
            return iMiddle;
        if (iVertex < iMeshVertex && iLow != iMiddle)
            iLow = iMiddle;
        else
            iHigh = iMiddle;
    }
    if (!bCreate)
        return ~0u;
    VertexData cRecord;
    cRecord.m_fMask = 1.0f;
    cRecord.m_iVertex = iMeshVertex;
    if (m_aPending.Add(cRecord) == ~0u)
        Error::ThrowBadAlloc();
    return ~(m_aPending.ItemCount() - 1);
}

void LayerLevel::SetVertexCount(unsigned iCount)
{
    if (!m_aRecords.SetItemCount(iCount, false))
        Error::ThrowBadAlloc();
    m_iRecordCount = iCount;
    for (VertexData &cRecord : m_aRecords)
    {
        cRecord.m_fMask = 1.0f;
        cRecord.m_iVertex = ~0u;
    }
}

unsigned LayerLevel::VertexCount() const
{
    return m_iRecordCount;
}

unsigned LayerLevel::MeshVertexIndex(unsigned iIndex) const
{
    if (iIndex >= m_iRecordCount)
        ThrowNoRecord("LayerLevel::MeshVertexIndex", __LINE__);
    return m_aRecords[iIndex].m_iVertex;
}

void LayerLevel::SetVertexData(unsigned iLayerIndex, unsigned iMeshVertex, float fMask)
{
    if (int32_t(iLayerIndex) >= 0)
    {
        if (iLayerIndex >= m_iRecordCount)
            return;
        const Vector &vOffset = m_aRecords[iLayerIndex].m_vDelta;
        if (vOffset.x != 0.0f || vOffset.y != 0.0f || vOffset.z != 0.0f)
            return;
    }
    if (VertexData *pRecord = Record(iLayerIndex))
    {
        pRecord->m_fMask = fMask;
        pRecord->m_iVertex = iMeshVertex;
    }
}

Vector LayerLevel::SetVertexDelta(unsigned iLayerIndex, unsigned iMeshVertex, const Vector &vDelta, bool bApply)
{
    if (!m_pLevel || iMeshVertex >= m_pLevel->VertexCount())
        throw new Error(QStringLiteral("Vertex index is out of range"), Error::ecGeneral, nullptr, nullptr, 0);
    VertexData *pRecord = Record(iLayerIndex);
    if (!pRecord)
        ThrowNoRecord("LayerLevel::SetVertexDelta", __LINE__);
    const Vector vPrevious = pRecord->m_vDelta;
    pRecord->m_vDelta = vDelta;
    if (bApply && Visible())
        m_pLevel->AddVertexPosition(iMeshVertex, (vDelta - vPrevious) * (m_fTransparency * pRecord->m_fMask));
    return vPrevious;
}

void LayerLevel::SetVertexMask(unsigned iLayerIndex, float fMask)
{
    VertexData *pRecord = Record(iLayerIndex);
    if (!pRecord)
        ThrowNoRecord("LayerLevel::SetVertexMask", __LINE__);
    pRecord->m_fMask = fMask;
}

float LayerLevel::VertexMask(unsigned iLayerIndex)
{
    const VertexData *pRecord = Record(iLayerIndex);
    if (!pRecord)
        ThrowNoRecord("LayerLevel::VertexMask", __LINE__);
    return pRecord->m_fMask;
}

Vector LayerLevel::VertexDelta(unsigned iLayerIndex)
{
    const VertexData *pRecord = Record(iLayerIndex);
    if (!pRecord)
        ThrowNoRecord("LayerLevel::VertexDelta", __LINE__);
    return pRecord->m_vDelta;
}

LayerLevel::VertexData *LayerLevel::Record(unsigned iLayerIndex)
{
    if (int32_t(iLayerIndex) < 0)
    {
        const uint32_t iPending = ~iLayerIndex;
        return iPending < m_aPending.ItemCount() ? &m_aPending[iPending] : nullptr;
    }
    return iLayerIndex < m_iRecordCount ? &m_aRecords[iLayerIndex] : nullptr;
}

bool LayerLevel::FinishChanges()
{
    const uint32_t iPending = m_aPending.ItemCount();
    if (iPending == 0)
        return true;

    // The merge target first, so that a refusal changes nothing but the pending records.
    kalvex::Store<VertexData> aMerged("layerlevel extend tmp");
    bool bAllocated = false;
    if (uint64_t(m_iRecordCount) + iPending < uint64_t(~0u))
    {
        try
        {
            bAllocated = aMerged.SetItemCount(m_iRecordCount + iPending, false);
        }
        catch (Error *pError)
        {
            if (pError->Code() != Error::ecOutOfMemory)
                throw;
            pError->Discard();
        }
    }
    if (!bAllocated)
    {
        DropPending();
        return false;
    }

    // The pending records sort by their vertex fields as signed values. The back of the merge
    // target, where the last records go, serves as scratch space: the sort may leave them
    // there, and the merge below never writes past the next pending record it reads.
    VertexData *pOut = aMerged.Items();
    const VertexData *pPending = RadixSortByVertex(m_aPending.Items(), pOut + m_iRecordCount, iPending);

    const VertexData *pFinished = m_aRecords.Items();
    uint32_t j = 0, k = 0;
    while (j < m_iRecordCount || k < iPending)
    {
        if (j < m_iRecordCount && (k == iPending || pFinished[j].m_iVertex < pPending[k].m_iVertex))
            *pOut++ = pFinished[j++];
        else
            *pOut++ = pPending[k++];
    }
    m_aRecords = aMerged;
    m_iRecordCount += iPending;
    m_aPending.Clear();

    kalvex::detail::DialogServices::Current().RefreshSceneInfo();
    kalvex::utils::LogFile::Log(QStringLiteral("Layer extended, vertex count: %1\n").arg(m_iRecordCount));
    return true;
}

void LayerLevel::DropPending()
{
    // The offsets of these records reached the mesh when they were set; without them the
    // layer no longer knows them, so the mesh must not show them either.
    if (m_pLevel && Visible() && m_aPending.ItemCount() != 0)
    {
        const uint32_t iVertexCount = m_pLevel->VertexCount();
        for (const VertexData &cRecord : m_aPending)
            if (cRecord.m_iVertex < iVertexCount)
                m_pLevel->AddVertexPosition(cRecord.m_iVertex, cRecord.m_vDelta * -(m_fTransparency * cRecord.m_fMask));
        m_pLevel->NotifyVertexPositionChange(~0u, ~0u);
    }
    m_aPending.Clear();
}

void LayerLevel::ApplyToLevel(float fFactor)
{
    if (!m_pLevel)
        return;
    // In step with the vertices: a vertex takes the first of its records, and the walk ends
    // at the first record past the level's vertices.
    const uint32_t iVertexCount = m_pLevel->VertexCount();
    const uint32_t iStrokeMark = uint32_t(m_pLevel->m_iAppliedStrokeMark);
    const VertexData *pRecords = m_aRecords.Items();
    uint32_t j = 0;
    while (j < m_iRecordCount)
    {
        const VertexData &cRecord = pRecords[j];
        const uint32_t iVertex = cRecord.m_iVertex;
        if (iVertex >= iVertexCount)
            break;
        m_pLevel->AddVertexPosition(iVertex, cRecord.m_vDelta * (fFactor * cRecord.m_fMask));
        m_pLevel->SetVertexStrokeID(iVertex, iStrokeMark);
        for (++j; j < m_iRecordCount && pRecords[j].m_iVertex <= iVertex; ++j)
        {
        }
    }
    for (kalvex::MeshRenderer *pRenderer : m_pLevel->m_aRenderers)
        pRenderer->OnVertexPositionChange(~0u, ~0u);
    ++m_pLevel->m_iMeshVersion;
}

void LayerLevel::ShowMaskOnLevel()
{
    if (!m_pLevel)
        return;
    const uint32_t iVertexCount = m_pLevel->VertexCount();
    const VertexData *pRecords = m_aRecords.Items();
    uint32_t j = 0;
    for (uint32_t v = 0; v < iVertexCount; ++v)
    {
        while (j < m_iRecordCount && pRecords[j].m_iVertex < v)
            ++j;
        const float fMask = j < m_iRecordCount && pRecords[j].m_iVertex == v ? pRecords[j].m_fMask : 1.0f;
        m_pLevel->SetVertexMaskQuiet(v, 0, fMask);
    }
}

bool LayerLevel::VertexRecordTable(kalvex::General::Map &cMap) const
{
    const uint32_t iVertexCount = m_pLevel ? m_pLevel->VertexCount() : 0;
    bool bSized = false;
    try
    {
        bSized = cMap.SetItemCount(iVertexCount, false);
    }
    catch (Error *pError)
    {
        if (pError->Code() != Error::ecOutOfMemory)
            throw;
        pError->Discard();
    }
    if (!bSized)
    {
        cMap.Clear();
        return false;
    }
    const VertexData *pRecords = m_aRecords.Items();
    kalvex::General::IntPair *pPairs = cMap.Items();
    uint32_t j = 0;
    for (uint32_t v = 0; v < iVertexCount; ++v)
    {
        while (j < m_iRecordCount && pRecords[j].m_iVertex < v)
            ++j;
        pPairs[v].first = int32_t(v);
        pPairs[v].second = j < m_iRecordCount && pRecords[j].m_iVertex == v ? int32_t(j) : -1;
    }
    // The pairs are made in ascending order of vertex: marking them sorted is all a sort by
    // first would do.
    cMap.SetSortMode(kalvex::General::Map::smFirst);
    return true;
}

void LayerLevel::Serialize(kalvex::Stream &cStream)
{
    constexpr uint64_t iRecordSize = sizeof(VertexData);
    if (cStream.IsStoring())
    {
        if (cStream.IsNewerThan(502))
            cStream << static_cast<kalvex::Node *>(m_pNext) << static_cast<kalvex::Node *>(m_pLevel)
                    << static_cast<kalvex::Node *>(m_pLayer);
        cStream << m_iRecordCount;
        if (!cStream.IsOlderThan(66))
            cStream << m_fTransparency;
        if (!cStream.IsOlderThan(102))
            cStream << m_aRecords.ItemCount();
        const uint32_t iWritten = cStream.IsOlderThan(102) ? m_iRecordCount : m_aRecords.ItemCount();
        if (iWritten)
            cStream.Write(m_aRecords.Items(), iWritten * iRecordSize);
        return;
    }

    // Read into locals first: a corrupt or refused record array leaves the entry as it was.
    LayerLevel *pNext = m_pNext;
    XSubdivisionLevel *pLevel = m_pLevel;
    Layer3D *pLayer = m_pLayer;
    if (cStream.IsNewerThan(502))
        cStream >> pNext >> pLevel >> pLayer;
    uint32_t iRecordCount = 0;
    cStream >> iRecordCount;
    float fTransparency = m_fTransparency;
    if (!cStream.IsOlderThan(66))
        cStream >> fTransparency;
    uint32_t iCount = iRecordCount;
    if (!cStream.IsOlderThan(102))
    {
        cStream >> iCount;
        if (iCount != iRecordCount)
            cStream.ReportCorruption();
    }
    cStream.RequireBytes(uint64_t(iCount) * iRecordSize);
    kalvex::Store<VertexData> aRecords("layer data");
    if (!aRecords.SetItemCount(iCount, false))
        Error::ThrowBadAlloc();
    if (iCount && cStream.Read(aRecords.Items(), iCount * iRecordSize) != iCount * iRecordSize)
        cStream.ReportCorruption();

    m_pNext = pNext;
    m_pLevel = pLevel;
    m_pLayer = pLayer;
    m_fTransparency = fTransparency;
    m_aRecords = aRecords;
    m_iRecordCount = iRecordCount;
}

void LayerLevel::CheckValidity(DiagnosticLevel eLevel) const
{
    TreeNode::CheckValidity(eLevel);

    int iMatches = 0;
    QSet<const LayerLevel *> aSeen;
    for (const LayerLevel *pEntry = m_pLayer ? m_pLayer->m_pLevelData : nullptr; pEntry; pEntry = pEntry->m_pNext)
    {
        if (pEntry->ID() == ID() && ++iMatches > 1)
            ThrowInvalidLevel("Layer level appears more than once", __LINE__);
        if (aSeen.contains(pEntry))
            break;
        aSeen.insert(pEntry);
    }
    if (iMatches == 0)
        ThrowInvalidLevel("LayerLevel does not appear in layer list", __LINE__);

    const XSubdivisionLevel *pLock = m_pLayer->m_pLock.Value();
    if (pLock && m_pLevel)
    {
        // One geometry object per identity: the pointers compare as the identifiers would.
        if (pLock->Geometry() != m_pLevel->Geometry())
            ThrowInvalidLevel("Layer locked ptr incorrect", __LINE__);
    }
    if (!m_pLevel)
        return;

    const uint32_t iVertexCount = m_pLevel->VertexCount();
    if (m_iRecordCount > iVertexCount)
        ThrowInvalidLevel("Layer has bad counter", __LINE__);
    if (uint64_t(m_iRecordCount) + m_aPending.ItemCount() > iVertexCount)
        ThrowInvalidLevel("Layer has incorrect number of deltas", __LINE__);
    for (uint32_t i = 0; i < m_iRecordCount; ++i)
        if (m_aRecords[i].m_iVertex >= iVertexCount)
            ThrowInvalidLevel("Layer delta is invalid", __LINE__);
    for (const VertexData &cRecord : m_aPending)
        if (cRecord.m_iVertex >= iVertexCount)
            ThrowInvalidLevel("Layer new delta is invalid", __LINE__);
}

void XSubdivisionLevel::ApplyLayerChange(LayerLevel *pLayer, float fWeight)
{
    if (!pLayer)
        return;
    // Out of memory for the file half leaves the level and its files as they were.
    if (!ApplyLayerChangeFiles(pLayer->m_aRecords.Items(), pLayer->m_iRecordCount, fWeight))
        return;
    pLayer->ApplyToLevel(fWeight);
    RecalculateNormals(true);
    // The next stroke must not share its identifier with the vertices stamped just now.
    if (int64_t(m_iStrokeCounter) == int64_t(m_iAppliedStrokeMark))
        ++m_iStrokeCounter;
}
