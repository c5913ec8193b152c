#include "Topology.h"

#include "Error.h"
#include "Stream.h"
#include "mesh/ParallelFill.h"
#include "mesh/StoreGrowth.h"
#include "mesh/XMesh.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kalvex {
namespace {

// Raising sites of the topology name this source file, so that a report points at the mesh code.
constexpr const char *s_pSourceFile = "Mesh";

Error *NotEnoughMemory(const char *pFunction, uint32_t iLine)
{
    return new Error(QStringLiteral("Not enough memory"), Error::ecGeneral, pFunction, s_pSourceFile, iLine);
}

// A face count whose corners cannot be counted in 32 bits could never be held; left
// unchecked, the corner count would wrap and size the corner stores far too small.
bool CornersFit(uint32_t iSides, uint32_t iFaces)
{
    return uint64_t(iSides) * iFaces <= 0xFFFFFFFFu;
}

} // namespace

Topology::Topology(FaceType eType)
    : m_aTCI("topology TCI"),
      m_aAdjacency("topology adjacency"),
      m_aIndices("topology indices"),
      m_aFaceState("face state"),
      m_aFaceTempState("face temp state"),
      m_aFaceID("topology faceIDs"),
      m_eType(eType),
      m_iComponents(s_iDefaultComponents),
      m_iFaceCount(0)
{
}

Topology::Topology()
    : m_aTCI("unknown"),
      m_aAdjacency("unknown"),
      m_aIndices("unknown"),
      m_aFaceState("unknown"),
      m_aFaceTempState("unknown"),
      m_aFaceID("unknown"),
      m_eType(typeQuad),
      m_iComponents(s_iDefaultComponents),
      m_iFaceCount(0)
{
}

Topology::~Topology() = default;

void Topology::ClearFaceTempStates()
{
    if (m_iFaceCount)
        std::memset(m_aFaceTempState.Items(), 0, m_iFaceCount);
}

unsigned Topology::FaceCapacity() const
{
    const uint32_t iSides = SideCount();
    uint32_t iCapacity = UINT32_MAX;
    const auto Limit = [&](uint32_t iComponent, uint32_t iItems, uint32_t iPerFace) {
        if (m_iComponents & iComponent)
            iCapacity = std::min(iCapacity, iItems / iPerFace);
    };
    Limit(compIndices, m_aIndices.Capacity(), iSides);
    Limit(compAdjacency, m_aAdjacency.Capacity(), iSides);
    Limit(compTCI, m_aTCI.Capacity(), iSides);
    Limit(compState, std::min(m_aFaceState.Capacity(), m_aFaceTempState.Capacity()), 1);
    Limit(compFaceID, m_aFaceID.Capacity(), 1);
    return iCapacity == UINT32_MAX ? m_iFaceCount : std::max(iCapacity, m_iFaceCount);
}

bool Topology::RestoreFaces(unsigned iCount)
{
    if (iCount < m_iFaceCount || iCount > FaceCapacity())
        return false;
    if (iCount == m_iFaceCount)
        return true;
    // Within the capacity, extending a store only raises its count.
    const uint32_t iCorners = SideCount() * iCount;
    if (m_iComponents & compIndices)
        m_aIndices.Extend(iCorners - 1);
    if (m_iComponents & compAdjacency)
        m_aAdjacency.Extend(iCorners - 1);
    if (m_iComponents & compTCI)
        m_aTCI.Extend(iCorners - 1);
    if (m_iComponents & compState)
    {
        m_aFaceState.Extend(iCount - 1);
        m_aFaceTempState.Extend(iCount - 1);
    }
    if (m_iComponents & compFaceID)
        m_aFaceID.Extend(iCount - 1);
    m_iFaceCount = iCount;
    return true;
}

void Topology::SetFaceCount(unsigned iCount)
{
    ResizeFaceStores(iCount, false, false);
}

void Topology::SetFaceCountForOverwrite(unsigned iCount, bool bTCIndices)
{
    ResizeFaceStores(iCount, true, bTCIndices);
}

void Topology::ResizeFaceStores(unsigned iCount, bool bIndicesForOverwrite, bool bTCIForOverwrite)
{
    const uint32_t iSides = SideCount();
    if (!CornersFit(iSides, iCount))
        throw NotEnoughMemory("kalvex::Topology::SetFaceCount", __LINE__);
    const uint32_t iCorners = iSides * iCount;
    const uint32_t iOldCount = m_iFaceCount;
    const uint32_t iOldCorners = iSides * iOldCount;

    bool bGrown = true;
    if (m_iComponents & compIndices)
        bGrown = bIndicesForOverwrite ? detail::GrowStoreForOverwrite(m_aIndices, iCorners)
                                      : detail::GrowStore(m_aIndices, iCorners, true);
    if (bGrown && (m_iComponents & compAdjacency))
        bGrown = SetAdjacencyCount(iCorners, true, false);
    if (bGrown && (m_iComponents & compTCI))
        bGrown = bIndicesForOverwrite && bTCIForOverwrite ? detail::GrowStoreForOverwrite(m_aTCI, iCorners)
                                                          : detail::GrowStore(m_aTCI, iCorners, true);
    if (bGrown && (m_iComponents & compState))
        bGrown = detail::GrowStore(m_aFaceState, iCount, true) && detail::GrowStore(m_aFaceTempState, iCount, true);
    if (bGrown && (m_iComponents & compFaceID))
        bGrown = detail::GrowStore(m_aFaceID, iCount, true);

    if (!bGrown)
    {
        // Lowering a count never allocates, so going back cannot fail. Stores that were not
        // reached still hold the old count.
        if (m_iComponents & compIndices)
            m_aIndices.SetItemCount(iOldCorners);
        if (m_iComponents & compAdjacency)
            SetAdjacencyCount(iOldCorners, true, false);
        if (m_iComponents & compTCI)
            m_aTCI.SetItemCount(iOldCorners);
        if (m_iComponents & compState)
        {
            m_aFaceState.SetItemCount(iOldCount);
            m_aFaceTempState.SetItemCount(iOldCount);
        }
        if (m_iComponents & compFaceID)
            m_aFaceID.SetItemCount(iOldCount);
        throw NotEnoughMemory("kalvex::Topology::SetFaceCount", __LINE__);
    }

    if (iCount > iOldCount)
    {
        if (m_iComponents & compState)
        {
            detail::FillBytes(m_aFaceState.Items() + iOldCount, s_iNewFaceState, iCount - iOldCount);
            detail::ClearBytesUnbacked(m_aFaceTempState.Items() + iOldCount, iCount - iOldCount);
        }
        // The marks are written by the tools that use them, face by face: the pages of a
        // large level's new faces take no memory until then.
        if (m_iComponents & compFaceID)
            detail::ClearBytesUnbacked(m_aFaceID.Items() + iOldCount, size_t(iCount - iOldCount) * sizeof(unsigned int));
    }
    m_iFaceCount = iCount;
    // A concrete mesh remembers the count it was last given; subdivision levels then replace
    // it with their planned count.
    if (auto *pMesh = dynamic_cast<XMesh *>(this))
        pMesh->m_iRecordedFaceCount = iCount;
}

void Topology::SetType(FaceType eType)
{
    SetFaceCount(0);
    m_eType = eType;
}

void Topology::MoveTo(Topology *pTarget)
{
    if (pTarget == this)
        return;
    pTarget->m_eType = m_eType;
    pTarget->m_iFaceCount = m_iFaceCount;
    pTarget->m_aTCI = m_aTCI;
    pTarget->m_aAdjacency = m_aAdjacency;
    pTarget->m_aIndices = m_aIndices;
    pTarget->m_aFaceState = m_aFaceState;
    pTarget->m_aFaceTempState = m_aFaceTempState;
    pTarget->m_aFaceID = m_aFaceID;
    m_iFaceCount = 0;
}

void Topology::CopyTo(Topology *pTarget) const
{
    if (pTarget == this)
        return;
    pTarget->m_eType = m_eType;
    pTarget->m_iFaceCount = m_iFaceCount;
    const bool bCopied = detail::CopyStore(m_aTCI, pTarget->m_aTCI) && detail::CopyStore(m_aAdjacency, pTarget->m_aAdjacency) &&
                         detail::CopyStore(m_aIndices, pTarget->m_aIndices) &&
                         detail::CopyStore(m_aFaceState, pTarget->m_aFaceState) &&
                         detail::CopyStore(m_aFaceTempState, pTarget->m_aFaceTempState) &&
                         detail::CopyStore(m_aFaceID, pTarget->m_aFaceID);
    if (!bCopied)
    {
        // Whatever was copied so far must not be read against a face count it does not match.
        pTarget->SetFaceCount(0);
        Error::ThrowBadAlloc();
    }
}

Vector Topology::FaceNormal(unsigned)
{
    ThrowNotOverridden("kalvex::Topology::FaceNormal");
}

void Topology::SetFakeTriangleCount(unsigned)
{
    ThrowNotOverridden("kalvex::Topology::SetFakeTriangleCount");
}

unsigned Topology::QuadAdjacency(unsigned iFace, unsigned iSide) const
{
    return Corner(m_aAdjacency, 4 * iFace + iSide);
}

void Topology::SetQuadAdjacency(unsigned iFace, unsigned iSide, unsigned iValue)
{
    Corner(m_aAdjacency, 4 * iFace + iSide) = iValue;
}

unsigned Topology::TriangleAdjacency(unsigned iFace, unsigned iSide) const
{
    return Corner(m_aAdjacency, 3 * iFace + iSide);
}

void Topology::SetTriangleAdjacency(unsigned iFace, unsigned iSide, unsigned iValue)
{
    Corner(m_aAdjacency, 3 * iFace + iSide) = iValue;
}

void Topology::SetFaceSelected(unsigned, bool, bool, bool)
{
    ThrowNotOverridden("kalvex::Topology::SetFaceSelected");
}

unsigned Topology::SelectedFaceCount() const
{
    ThrowNotOverridden("kalvex::Topology::SelectedFaceCount");
}

void Topology::AddFaceComponent(FaceComponent eComponents)
{
    const uint32_t iNew = uint32_t(eComponents) & ~m_iComponents;
    if (!CornersFit(SideCount(), m_iFaceCount))
        throw NotEnoughMemory("kalvex::Topology::AddFaceComponent", __LINE__);
    const uint32_t iCorners = SideCount() * m_iFaceCount;

    // Stores that grow from fewer items are emptied first: no old values survive.
    bool bGrown = true;
    if (iNew & compIndices)
        bGrown = detail::GrowStore(m_aIndices, iCorners, false);
    if (bGrown && (iNew & compAdjacency))
        bGrown = SetAdjacencyCount(iCorners, false, false);
    if (bGrown && (iNew & compTCI))
        bGrown = detail::GrowStore(m_aTCI, iCorners, false);
    if (bGrown && (iNew & compState))
        bGrown = detail::GrowStore(m_aFaceState, m_iFaceCount, false) && detail::GrowStore(m_aFaceTempState, m_iFaceCount, false);
    if (bGrown && (iNew & compFaceID))
        bGrown = detail::GrowStore(m_aFaceID, m_iFaceCount, false);

    if (!bGrown)
    {
        if (iNew & compIndices)
            m_aIndices.Clear();
        if (iNew & compAdjacency)
            m_aAdjacency.Clear();
        if (iNew & compTCI)
            m_aTCI.Clear();
        if (iNew & compState)
        {
            m_aFaceState.Clear();
            m_aFaceTempState.Clear();
        }
        if (iNew & compFaceID)
            m_aFaceID.Clear();
        throw NotEnoughMemory("kalvex::Topology::AddFaceComponent", __LINE__);
    }

    if (m_iFaceCount)
    {
        // New faces of SetFaceCount start this way too; a state byte left unset could read
        // as a hidden or fake face.
        if (iNew & compState)
        {
            detail::FillBytes(m_aFaceState.Items(), s_iNewFaceState, m_iFaceCount);
            detail::FillBytes(m_aFaceTempState.Items(), 0, m_iFaceCount);
        }
        if (iNew & compFaceID)
            detail::FillBytes(m_aFaceID.Items(), 0, size_t(m_iFaceCount) * sizeof(unsigned int));
    }
    m_iComponents |= uint32_t(eComponents);
}

void Topology::RemoveFaceComponent(FaceComponent eComponents)
{
    const uint32_t iBits = uint32_t(eComponents);
    if (iBits & compIndices)
        m_aIndices.Clear();
    if (iBits & compAdjacency)
        m_aAdjacency.Clear();
    if (iBits & compTCI)
        m_aTCI.Clear();
    if (iBits & compState)
    {
        m_aFaceState.Clear();
        m_aFaceTempState.Clear();
    }
    if (iBits & compFaceID)
        m_aFaceID.Clear();
    m_iComponents &= ~iBits;
}

bool Topology::SetAdjacencyCount(unsigned iCount, bool bKeep, bool)
{
    return detail::GrowStore(m_aAdjacency, iCount, bKeep);
}

bool Topology::HasTShape() const
{
    ThrowNotOverridden("kalvex::Topology::HasTShape");
}

void Topology::SetHasTShape(bool)
{
    ThrowNotOverridden("kalvex::Topology::SetHasTShape");
}

void Topology::Serialize(Stream &cStream)
{
    // A face count read from a file is taken only once the type is known and its corners can
    // be counted in 32 bits: a wrapped corner count would let the stores be sized far too
    // small for it. Whether the stores match it is checked by the mesh that reads them.
    uint32_t iFaceCount = m_iFaceCount;
    if (!cStream.IsOlderThan(300))
    {
        cStream == iFaceCount;
        Node::Serialize(cStream);
    }
    if (!cStream.IsOlderThan(330))
        cStream == m_iComponents;
    cStream == m_eType;
    if (!cStream.IsStoring() && !CornersFit(SideCount(), iFaceCount))
    {
        cStream.ReportCorruption();
        return;
    }
    m_iFaceCount = iFaceCount;
}

} // namespace kalvex
