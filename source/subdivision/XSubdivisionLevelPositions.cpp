// The CC positions of a level (where the subdivision of the level below puts its vertices),
// relative and absolute positions, carrying a level's shape up and its strokes down the
// chain, and preparing the level below to become the working level. The rules themselves
// are subdivision/CatmullClarkRules.h; positions read from the level below are always its
// current vertex positions, never its own CC positions. Large levels run the rules and the
// per-vertex loops in parallel, with the same result for any number of threads.
#include "subdivision/XSubdivisionLevel.h"

#include "Error.h"
#include "mesh/CornerBuckets.h"
#include "mesh/KernelScratch.h"
#include "subdivision/CatmullClarkRules.h"
#include "subdivision/LevelBelow.h"
#include "subdivision/StoreSizing.h"
#include "subdivision/SubdivisionSettings.h"

#include <algorithm>
#include <optional>

using namespace kalvex;
using detail::SizeOrThrow;
using detail::CatmullClarkRules;
using detail::LevelChildren;
using detail::SubdivisionSettings;

namespace {

/// The positions inside the vertex records of a level.
detail::PositionArray Positions(const XSubdivisionLevel &cLevel)
{
    return detail::PositionArray(cLevel.VertexCount() ? &cLevel.VertexPosition(0) : nullptr, sizeof(Vertex));
}

/// Every item of the store set to the value, in parallel for large stores (in chunks the
/// threads take as they come).
template <class T>
void FillStore(Store<T> &aStore, const T &cValue)
{
    T *pItems = aStore.Items();
    const int iCount = int(aStore.ItemCount());
#pragma omp parallel for schedule(dynamic, 16384) if (iCount >= int(XSubdivisionLevel::s_iParallelVertices))
    for (int i = 0; i < iCount; ++i)
        pItems[i] = cValue;
}

/// The rules for a quad or triangle level below, in parallel when that pays and the level
/// below's adjacency allows it (its flat copy and the grouped corners in the kept kernel
/// scratch); otherwise, or when the parallel pass cannot give the serial values, the serial
/// rules. Both give the same values, and both leave every CC position no rule writes at
/// zero. From a level's second update on, the grouping of the level below's corners is kept
/// for it from one update to the next (strokes change positions, not faces); the first (when
/// the level is made) uses the shared grouping that the normals take over next. The rules
/// check any grouping they find against the corners as they read them, and one that no longer
/// fits is made anew and the rules run again. From a level's second update on, the serial
/// rules' tables per vertex below, and the notes of written positions, are kept scratch too:
/// a level's positions are updated after every stroke, and fresh pages for them (which the
/// system clears) would cost more than the rules.
unsigned QuadTriangleRules(const XSubdivisionLevel &cLevel, const uint32_t *pStored, const CatmullClarkRules::Below &cBelow,
                           const CatmullClarkRules::Target &cTarget)
{
    const XSubdivisionLevel &cBelowLevel = *cLevel.LevelBelow();
    const uint32_t iCorners = cBelow.m_iSides * cBelow.m_iFaceCount;
    // Only large levels take the kept scratch (the end of any mesh it served releases it).
    std::optional<detail::KernelScratchLease> oScratch;
    if (uint64_t(cBelow.m_iSides) * cBelow.m_iFaceCount >= detail::CornerBuckets::s_iParallelCorners)
        oScratch.emplace(&cLevel);
    if (oScratch && detail::CornerBuckets::Worthwhile(uint64_t(cBelow.m_iSides) * cBelow.m_iFaceCount))
    {
        detail::KernelScratchLease &cScratch = *oScratch;
        detail::FlatAdjacency cAdjacency;
        detail::CornerBuckets *pKept = cScratch->LevelBuckets(&cLevel);
        detail::CornerBuckets &cBuckets = pKept ? *pKept : cScratch->m_cBuckets;
        bool bGrouped = cBuckets.Covers(iCorners, 0, cBelow.m_iVertexCount);
        const bool bFound = bGrouped;
        // The notes of written positions from a level's second update on; its first clears
        // the positions instead (no memory beyond the level's own).
        uint8_t *pWritten = nullptr;
        if (pKept && detail::EnsureItems(cScratch->m_aWritten, cTarget.m_iCCCount))
            pWritten = cScratch->m_aWritten.Items();
        if (cAdjacency.Build(cBelowLevel, pStored, &cScratch->m_aAdjacency))
            for (unsigned iRun = 0; iRun < 2; ++iRun)
            {
                if (!bGrouped && !cBuckets.Build(cBelow.m_pCorners, iCorners, 0, cBelow.m_iVertexCount))
                    break;
                bool bSerial = false, bRegroup = false;
                const unsigned iSkipped =
                    CatmullClarkRules::QuadTriangleParallel(cBelow, cAdjacency.Items(), cBuckets, cTarget, pWritten,
                                                            bSerial, bRegroup);
                if (bSerial)
                    break;
                if (!bRegroup)
                    return iSkipped;
                // Only a grouping found from an earlier call can be stale; a fresh one that is
                // would be a fault of the grouping, and the serial rules take over.
                if (!bFound || iRun > 0)
                    break;
                bGrouped = false;
            }
    }
    // The tables are kept per vertex below (the corner's number here is one-to-one with it),
    // so they need not span this level's new vertices. A level's first computation takes the
    // least memory: the vertex points' sums in the cleared CC positions, the vertices numbered
    // in a pass of their own.
    const uint32_t iBelowVertices = cBelow.m_iVertexCount;
    const detail::LevelAdjacency fAdjacency(cBelowLevel, pStored);
    detail::KernelScratch *pKept = oScratch && (*oScratch)->ComputedBefore(&cLevel) ? &**oScratch : nullptr;
    if (!pKept)
    {
        Store<unsigned int> aConversion("vertexconv");
        Store<Vector> aOriginals("originals");
        Store<uint16_t> aFaces("facespervertex");
        if (!detail::EnsureItems(aConversion, iBelowVertices) || !detail::EnsureItems(aOriginals, iBelowVertices) ||
            !detail::EnsureItems(aFaces, iBelowVertices))
            Error::ThrowBadAlloc();
        std::fill(cTarget.m_pCC, cTarget.m_pCC + cTarget.m_iCCCount, Vector());
        cLevel.MapVertices(cBelow.m_iSides, aConversion.Items(), iBelowVertices);
        const CatmullClarkRules::VertexTables cTables{aConversion.Items(), nullptr, aOriginals.Items(), aFaces.Items()};
        const unsigned iSkipped = CatmullClarkRules::QuadTriangle(cBelow, fAdjacency, cTarget, cTables, nullptr);
        detail::ReleaseScratch(aConversion);
        detail::ReleaseScratch(aOriginals);
        detail::ReleaseScratch(aFaces);
        return iSkipped;
    }
    if (iBelowVertices > UINT32_MAX / 4 || !detail::EnsureItems(pKept->m_aConversion, iBelowVertices) ||
        !detail::EnsureItems(pKept->m_aVertexSums, 4 * iBelowVertices) ||
        !detail::EnsureItems(pKept->m_aOriginals, iBelowVertices) || !detail::EnsureItems(pKept->m_aVertexFaces, iBelowVertices) ||
        !detail::EnsureItems(pKept->m_aWritten, cTarget.m_iCCCount))
        Error::ThrowBadAlloc();
    const CatmullClarkRules::VertexTables cTables{pKept->m_aConversion.Items(), pKept->m_aVertexSums.Items(),
                                                  pKept->m_aOriginals.Items(), pKept->m_aVertexFaces.Items()};
    return CatmullClarkRules::QuadTriangle(cBelow, fAdjacency, cTarget, cTables, pKept->m_aWritten.Items());
}

} // namespace

bool XSubdivisionLevel::UpdateCC(bool bApplyDown)
{
    XSubdivisionLevel *pBelow = LevelBelow();
    if (!pBelow)
        return false;
    if (pBelow->FaceCount() == 0 && !pBelow->RemapFaces(true, !bApplyDown))
    {
        SubdivisionSettings::Log(QStringLiteral("Cannot calculate position data!\n"));
        return false;
    }
    if (m_aCCPositions.ItemCount() == 0)
        SizeOrThrow(m_aCCPositions, VertexCount());
    if (bApplyDown)
    {
        ApplyChanges(true);
        if (pBelow->m_iAppliedDownCount != 0 && pBelow->LevelBelow() && !pBelow->UpdateCC(true))
            return false;
    }
    if (SubdivisionSettings::SmoothPositions())
        return CalculateCCPositions();
    FillStore(m_aCCPositions, Vector());

    if (FaceCount() == 0)
        return true;
    const CatmullClarkRules::Target cTarget{m_aIndices.Items(), m_aCCPositions.Items(), m_aCCPositions.ItemCount()};
    if (pBelow->IsPolygonLevel())
    {
        const detail::LevelPolygons cPolygons(pBelow->m_aGenericFaces);
        Store<unsigned int> aFirstChild("xsubdiv nextlevelmap");
        SizeOrThrow(aFirstChild, cPolygons.Count());
        if (LevelChildren::FirstChildren(cPolygons, aFirstChild.Items()) > FaceCount())
            return false;
        CatmullClarkRules::PolygonLinear(cPolygons, aFirstChild.Items(), Positions(*pBelow), pBelow->VertexCount(), cTarget);
        return true;
    }
    const unsigned b = pBelow->SideCount();
    if (uint64_t(b) * pBelow->FaceCount() > FaceCount())
        return false;
    CatmullClarkRules::QuadTriangleLinear({b, pBelow->FaceCount(), pBelow->m_aIndices.Items(), Positions(*pBelow), pBelow->VertexCount()},
                                          cTarget);
    return true;
}

bool XSubdivisionLevel::CalculateCCPositions()
{
    // Every CC position no rule writes ends cleared; the quad and triangle rules see to that
    // themselves.
    XSubdivisionLevel *pBelow = LevelBelow();
    const auto Clear = [this] { FillStore(m_aCCPositions, Vector()); };
    if (!pBelow || FaceCount() == 0)
    {
        Clear();
        return true;
    }
    if (pBelow->IsPolygonLevel())
    {
        Clear();
        return CalculateGenericCCPositions();
    }
    SubdivisionSettings::Log(QStringLiteral(" Calculating CC positions on level %1\n").arg(Index(), 0, 10, QLatin1Char(' ')));
    const unsigned b = pBelow->SideCount();
    // The children of every face below must be there: the rules read their corners.
    if (uint64_t(b) * pBelow->FaceCount() > FaceCount())
    {
        Clear();
        return false;
    }

    const uint32_t iBelowVertices = pBelow->VertexCount();
    const CatmullClarkRules::Below cBelow{b, pBelow->FaceCount(), pBelow->m_aIndices.Items(), Positions(*pBelow), iBelowVertices};
    const CatmullClarkRules::Target cTarget{m_aIndices.Items(), m_aCCPositions.Items(), m_aCCPositions.ItemCount()};
    const unsigned iSkipped =
        QuadTriangleRules(*this, pBelow->StoredAdjacency(), cBelow, cTarget);
    if (iSkipped != 0)
        SubdivisionSettings::Log(
            QStringLiteral(" %1 face sides without edge point skipped on level %2\n").arg(iSkipped).arg(Index()));
    return true;
}

bool XSubdivisionLevel::CalculateGenericCCPositions()
{
    XSubdivisionLevel *pBelow = LevelBelow();
    if (!pBelow)
        return true;
    const detail::LevelPolygons cPolygons(pBelow->m_aGenericFaces);
    Store<unsigned int> aFirstChild("xsubdiv nextlevelmap");
    SizeOrThrow(aFirstChild, cPolygons.Count());
    if (LevelChildren::FirstChildren(cPolygons, aFirstChild.Items()) > FaceCount())
        return false;
    const uint32_t iCount = std::max(pBelow->m_iRecordedVertexCount, pBelow->VertexCount());
    Store<uint16_t> aFaces("unknown"), aBorderSides("unknown");
    SizeOrThrow(aFaces, iCount);
    SizeOrThrow(aBorderSides, iCount);
    std::fill(aFaces.begin(), aFaces.end(), uint16_t(0));
    std::fill(aBorderSides.begin(), aBorderSides.end(), uint16_t(0));
    const CatmullClarkRules::Target cTarget{m_aIndices.Items(), m_aCCPositions.Items(), m_aCCPositions.ItemCount()};
    CatmullClarkRules::Polygon(cPolygons, aFirstChild.Items(), Positions(*pBelow), pBelow->VertexCount(),
                               pBelow->m_iRecordedVertexCount, cTarget, aFaces.Items(), aBorderSides.Items());
    return true;
}

void XSubdivisionLevel::ConvertToRelative()
{
    if (!LevelBelow())
        return;
    if (m_aCCPositions.ItemCount() == 0)
        UpdateCC(false);
    if (!m_bAbsolute)
        return;
    const int n = int(std::min(VertexCount(), m_aCCPositions.ItemCount()));
    const Vector *pCC = m_aCCPositions.Items();
#pragma omp parallel for schedule(static) if (n >= int(s_iParallelVertices))
    for (int v = 0; v < n; ++v)
        VertexPosition(unsigned(v)) -= pCC[v];
    m_bAbsolute = false;
}

void XSubdivisionLevel::ConvertToAbsolute()
{
    if (m_bAbsolute)
        return;
    const int n = int(std::min(VertexCount(), m_aCCPositions.ItemCount()));
    const Vector *pCC = m_aCCPositions.Items();
#pragma omp parallel for schedule(static) if (n >= int(s_iParallelVertices))
    for (int v = 0; v < n; ++v)
        VertexPosition(unsigned(v)) += pCC[v];
    m_bAbsolute = true;
}

void XSubdivisionLevel::ApplyChanges(bool bDown)
{
    if (!bDown)
    {
        XSubdivisionLevel *pNext = NextLevel(true);
        if (!pNext)
            return;
        pNext->ConvertToRelative();
        pNext->UpdateCC(false);
        pNext->ConvertToAbsolute();
        return;
    }
    XSubdivisionLevel *pBelow = LevelBelow();
    if (!pBelow || m_aCCPositions.ItemCount() < pBelow->m_iRecordedVertexCount)
        return;
    pBelow->m_iAppliedDownCount = 0;
    const unsigned n = std::min({pBelow->m_iRecordedVertexCount, pBelow->VertexCount(), VertexCount()});
    const uint32_t iMark = uint32_t(m_iAppliedStrokeMark);
    for (unsigned v = 0; v < n; ++v)
    {
        const Vector &cPosition = VertexPosition(v);
        if (cPosition == m_aCCPositions[v])
            continue;
        const uint32_t s = VertexStrokeID(v);
        if (s < iMark || s >= m_iStrokeCounter)
            continue;
        if ((cPosition - m_aCCPositions[v]).Length() < 0.00001f)
            continue;
        pBelow->VertexPosition(v) = cPosition;
        pBelow->SetVertexStrokeID(v, uint32_t(pBelow->m_iAppliedStrokeMark));
        ++pBelow->m_iAppliedDownCount;
    }
    m_iAppliedStrokeMark = int32_t(m_iStrokeCounter);
    if (pBelow->m_iStrokeCounter == uint32_t(pBelow->m_iAppliedStrokeMark))
        ++pBelow->m_iStrokeCounter;
}

bool XSubdivisionLevel::LevelDownFaces()
{
    XSubdivisionLevel *pBelow = LevelBelow();
    if (!pBelow)
        return false;
    const unsigned iFirst = pBelow->FaceCount();
    if (!pBelow->RemapFaces(false, true))
    {
        SubdivisionSettings::CriticalBox(tr("Not enough memory to complete this operation."));
        return false;
    }
    if (!UpdateCC(true))
    {
        SubdivisionSettings::CriticalBox(tr("Not enough memory to complete this operation."));
        SubdivisionSettings::Log(QStringLiteral("Cannot update CC in LevelDownFaces\n"));
        return false;
    }
    UnmapFaces();
    pBelow->ShowFacesFrom(iFirst);
    ResetStrokeIds();
    ContentChanged();
    return true;
}
