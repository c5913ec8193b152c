// The making of the next finer level: the empty level with its planned counts and links
// (`CreateNextLevel`), its faces, adjacency and vertex numbering (`CreateFaces`, through
// subdivision/LevelChildren.h), its positions and vertex storage and the visibility handed
// down from its parents (`MapFaces`), and the public entry `Subdivide`.
#include "subdivision/XSubdivisionLevel.h"

#include "Error.h"
#include "mesh/CornerBuckets.h"
#include "mesh/KernelScratch.h"
#include "mesh/Layer3D.h"
#include "mesh/NonManifoldCause.h"
#include "mesh/XGeometry.h"
#include "subdivision/LevelBelow.h"
#include "subdivision/LevelChildren.h"
#include "subdivision/LevelProgress.h"
#include "subdivision/StoreSizing.h"
#include "subdivision/SubdivisionSettings.h"

using namespace kalvex;
using detail::SizeOrThrow;
using detail::LevelChildren;
using detail::SubdivisionSettings;

namespace {

QString NotEnoughMemoryText()
{
    return XSubdivisionLevel::tr("Not enough memory to complete this operation.");
}

/// Face counts from which the per-face loops start threads.
constexpr unsigned s_iParallelFaces = detail::LevelChildren::s_iParallelFaces;

} // namespace

XSubdivisionLevel *XSubdivisionLevel::LevelBelow() const
{
    return dynamic_cast<XSubdivisionLevel *>(m_pPrevLevel.Value());
}

const uint32_t *XSubdivisionLevel::StoredAdjacency() const
{
    const unsigned iCount = AdjacencyCount();
    return iCount != 0 && iCount >= uint64_t(SideCount()) * FaceCount() ? m_aAdjacency.Items() : nullptr;
}

bool XSubdivisionLevel::IsPolygonLevel() const
{
    return Type() == typeTriangle && m_aGenericFaces.ItemCount() != 0;
}

XSubdivisionLevel *XSubdivisionLevel::CreateNextLevel()
{
    if (m_bHasTShape)
    {
        SubdivisionSettings::CriticalBox(detail::NonManifoldRefusal(detail::FindNonManifoldCause(*this)), true);
        return nullptr;
    }
    // A level filled through its setters was never given a planned vertex count: its
    // vertices are all there, so their count stands for it.
    if (m_iRecordedVertexCount == 0)
        m_iRecordedVertexCount = VertexCount();
    // Planned counts of the new level, c children per face: V + B + F + (cF − B) / 2 vertices,
    // cF faces, 2B border edges. Counts that do not fit 32 bits cannot be stored: refuse
    // before anything is allocated.
    const uint64_t c = Type() == typeTriangle ? 3 : 4;
    const uint64_t F = m_iRecordedFaceCount, V = m_iRecordedVertexCount, B = m_iOpenEdgeCount;
    const uint64_t iFaces = c * F;
    const uint64_t iVertices = V + B + F + ((iFaces - B) >> 1);
    const uint64_t iBound = uint64_t(int64_t(m_iVertexBound)) + iFaces + F;
    if (iFaces > 0xFFFFFFFFu / 4 || iVertices > 0xFFFFFFFFu || 2 * B > 0xFFFFFFFFu || iBound > 0x7FFFFFFFu)
    {
        SubdivisionSettings::CriticalBox(NotEnoughMemoryText());
        return nullptr;
    }

    TempFileBase();
    XSubdivisionLevel *pNext = new XSubdivisionLevel(0, 0, 0, 0, true);
    // A refusal while the new level is linked in (a connection or a list that cannot grow)
    // takes the level away again, so that no caller finds a half-made next level.
    try
    {
        m_pNextLevel.SetValue(pNext, 0);
        if (!SubdivisionLevel::UVCreation() || !HasTC())
            pNext->RemoveFaceComponent(compTCI);
        pNext->m_pPrevLevel.SetValue(this, 0);
        auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(Geometry());
        if (pGeometry)
            pGeometry->AddLevel(pNext, false);

        pNext->m_iRecordedVertexCount = uint32_t(iVertices);
        pNext->m_iRecordedFaceCount = uint32_t(iFaces);
        pNext->m_iOpenEdgeCount = uint32_t(2 * B);
        pNext->m_iVertexBound = int32_t(iBound);
        pNext->TempFileBase();
        if (pGeometry)
            for (XLayer *pLayer = pGeometry->m_pFirstLayer; pLayer; pLayer = pLayer->m_pNext)
            {
                auto *pSculpt = dynamic_cast<Layer3D *>(pLayer);
                if (pSculpt && !pSculpt->CreateLevelData(pNext))
                {
                    SubdivisionSettings::CriticalBox(tr("Cannot create level data for all layers!"));
                    break;
                }
            }
    }
    catch (...)
    {
        if (m_pNextLevel.Value() == pNext)
            m_pNextLevel.SetValue(nullptr, 0);
        delete pNext;
        throw;
    }
    return pNext;
}

SubdivisionLevel *XSubdivisionLevel::Subdivide(bool bCreateUVs, bool bSmoothPositions, bool bSmoothUVs)
{
    const bool bOldUVs = SubdivisionLevel::UVCreation();
    const bool bOldSmooth = SubdivisionSettings::SmoothPositions();
    const bool bOldSmoothUVs = SubdivisionSettings::SmoothUVs();
    const auto Restore = [&] {
        SubdivisionLevel::SetUVCreation(bOldUVs);
        SubdivisionSettings::SetSmoothPositions(bOldSmooth);
        SubdivisionSettings::SetSmoothUVs(bOldSmoothUVs);
    };
    SubdivisionLevel::SetUVCreation(bCreateUVs);
    SubdivisionSettings::SetSmoothPositions(bSmoothPositions);
    SubdivisionSettings::SetSmoothUVs(bSmoothUVs);

    bool bMapped;
    try
    {
        if (m_iGenericFaceCount != 0 && m_iGenericFaceCount != m_iRecordedFaceCount)
            ConvertToGenericMesh();
        bMapped = MapNextLevel(true);
    }
    catch (...)
    {
        Restore();
        throw;
    }
    Restore();
    if (bMapped)
        return NextLevel(false);
    throw (new Error(QString(), Error::ecGeneral, "XSubdivisionLevel::Subdivide", "Subdiv", __LINE__))
        ->Format(tr("Subdivision operation for the object %1 is failed").arg(Name(nullptr), 0, QLatin1Char(' ')));
}

bool XSubdivisionLevel::MapNextLevel(bool bCreateFaces)
{
    const bool bExisted = NextLevel(false) != nullptr;
    XSubdivisionLevel *pNext = NextLevel(true);
    if (!pNext)
        return false;
    bool bMapped = false, bOutOfMemory = false;
    try
    {
        bMapped = pNext->MapFaces(bCreateFaces, true);
    }
    catch (Error *pError)
    {
        if (pError->Code() != Error::ecOutOfMemory)
            throw;
        pError->Discard();
        bOutOfMemory = true;
    }
    if (!bMapped)
    {
        SubdivisionSettings::CriticalBox(NotEnoughMemoryText());
        // A level that this call made and could not fill goes again; a level whose faces
        // were built before stays.
        if (pNext->FaceCount() == 0 || (bOutOfMemory && !bExisted))
        {
            m_pNextLevel.SetValue(nullptr, 0);
            delete pNext;
        }
        return false;
    }
    UnmapFaces();
    if (!pNext->m_bNormalsValid)
        pNext->RecalculateNormals(false);
    // A new level takes the active sculpt layer's data for it.
    if (!bExisted)
        if (auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(Geometry()))
            pGeometry->SetActiveSculptLayer(dynamic_cast<Layer3D *>(pGeometry->ActiveLayer()));
    ContentChanged();
    return true;
}

bool XSubdivisionLevel::MapFaces(bool bCreateFaces, bool bInheritVisibility)
{
    XSubdivisionLevel *pBelow = LevelBelow();
    if (!pBelow || pBelow->FaceCount() == 0)
        return true;
    detail::LevelProgress cProgress(tr("mapping..."), 5);
    const bool bPolygons = pBelow->IsPolygonLevel();
    const uint64_t iMapped = bPolygons ? pBelow->m_aGenericFaces.ItemCount() : uint64_t(pBelow->SideCount()) * pBelow->FaceCount();
    SubdivisionSettings::Log(
        QStringLiteral("Mapping %1 faces upto level %2\n").arg(iMapped, 0, 10, QLatin1Char(' ')).arg(Index(), 0, 10, QLatin1Char(' ')));
    cProgress.Step();

    m_iPendingVertexCount = int32_t(VertexCount());
    const unsigned iFacesBefore = FaceCount();
    // A level without vertex storage yet: the records made below hold their positions and
    // zeros only until their normals are made.
    const bool bFreshVertices = m_aVertices.Capacity() == 0 && m_aRenderers.ItemCount() == 0;
    if (FaceCount() != 0 || !bCreateFaces)
        ConvertToRelative();
    const bool bCreating = FaceCount() == 0 && bCreateFaces;
    if (bCreating && !CreateFaces())
        return false;

    cProgress.Step();
    bool bMarked = pBelow->m_bStrokeMarksPresent;
    if (!bMarked)
    {
        // Only whether any vertex below carries a mark matters, not which one: the threads
        // read their own ranges and the answer is the same for any thread count.
        const int iBelowVertices = int(pBelow->VertexCount());
        unsigned iAnyMark = 0;
#pragma omp parallel for schedule(static) reduction(| : iAnyMark) if (iBelowVertices >= int(XSubdivisionLevel::s_iParallelVertices))
        for (int v = 0; v < iBelowVertices; ++v)
            iAnyMark |= pBelow->VertexStrokeID(unsigned(v)) != 0 ? 1u : 0u;
        bMarked = iAnyMark != 0;
    }
    if (bMarked || FaceCount() > iFacesBefore)
    {
        m_bStrokeMarksPresent = bMarked;
        // Faces made by this call without their positions go again, so that no level is left
        // with faces it has no vertices for.
        bool bUpdated = false;
        try
        {
            bUpdated = UpdateCC(false);
        }
        catch (Error *pError)
        {
            if (bCreating && pError->Code() == Error::ecOutOfMemory)
                SetFaceCount(0);
            throw;
        }
        if (!bUpdated)
        {
            SubdivisionSettings::Log(QStringLiteral(" UpdateCC failed in MapFaces\n"));
            if (bCreating)
                SetFaceCount(0);
            return false;
        }
        // A new level's first position update groups the level below's corners in the shared
        // kernel scratch. The grouping goes before the vertex records are made, so that it is
        // not held beside the whole new level; the level below's normals group its corners
        // again when they next need them.
        if (bCreating)
            detail::KernelScratchLease::ReleaseSharedGrouping();
    }

    cProgress.Step();
    if (VertexCount() < unsigned(m_iPendingVertexCount))
    {
        try
        {
            SetVertexCount(unsigned(m_iPendingVertexCount));
        }
        catch (Error *pError)
        {
            if (pError->Code() != Error::ecOutOfMemory)
                throw;
            pError->Discard();
            SubdivisionSettings::Log(QStringLiteral(" Cannot allocate vertex array.\n"));
            SetFaceCount(0);
            return false;
        }
    }

    cProgress.Step();
    ConvertToAbsolute();

    if (bInheritVisibility)
    {
        m_bNormalsValid = false;
        if (bFreshVertices)
            RecalculateFreshNormals();
        else
            RecalculateNormals(false);
        cProgress.Step();
        InheritVisibility(*pBelow);
    }
    else
        cProgress.Step();
    UpdateRenderers();
    return true;
}

void XSubdivisionLevel::InheritVisibility(const XSubdivisionLevel &cBelow)
{
    m_aFaceIndexTable.Clear();
    m_iHiddenFaceCount = 0;
    const unsigned iFaceCount = FaceCount();
    auto Take = [&](unsigned iChild, bool bVisible) {
        SetFaceVisible(iChild, bVisible);
        if (!bVisible)
            ++m_iHiddenFaceCount;
    };
    if (cBelow.IsPolygonLevel())
    {
        // Polygon p is held below as n − 2 fan triangles from s on; its n children follow c.
        unsigned s = 0, c = 0;
        for (unsigned p = 0; p < cBelow.m_aGenericFaces.ItemCount(); ++p)
        {
            const unsigned n = cBelow.m_aGenericFaces[p].CornerCount();
            bool bVisible = false;
            for (unsigned t = s; t < s + n - 2 && t < cBelow.FaceCount(); ++t)
                bVisible = bVisible || cBelow.IsFaceVisible(t);
            for (unsigned i = c; i < c + n && i < iFaceCount; ++i)
                Take(i, bVisible);
            s += n - 2;
            c += n;
        }
        return;
    }
    const unsigned b = cBelow.SideCount();
    const unsigned iBelowFaces = cBelow.FaceCount();
    unsigned iHidden = 0;
    // Each child's state byte is written by one thread; the hidden count is summed per thread.
#pragma omp parallel for schedule(static) reduction(+ : iHidden) if (iFaceCount >= s_iParallelFaces)
    for (int i = 0; i < int(iFaceCount); ++i)
    {
        const unsigned iParent = unsigned(i) / b;
        const bool bVisible = iParent < iBelowFaces && cBelow.IsFaceVisible(iParent);
        SetFaceVisible(unsigned(i), bVisible);
        iHidden += bVisible ? 0 : 1;
    }
    m_iHiddenFaceCount += iHidden;
}

bool XSubdivisionLevel::CreateFaces()
{
    XSubdivisionLevel *pBelow = LevelBelow();
    if (!pBelow)
        return false;
    const bool bPolygons = pBelow->IsPolygonLevel();
    const detail::LevelPolygons cPolygons(pBelow->m_aGenericFaces);
    const unsigned b = pBelow->SideCount();

    Store<unsigned int> aFirstChild("xsubdiv nextlevelmap");
    uint64_t iChildren;
    if (bPolygons)
    {
        SizeOrThrow(aFirstChild, cPolygons.Count());
        iChildren = LevelChildren::FirstChildren(cPolygons, aFirstChild.Items());
    }
    else
        iChildren = uint64_t(b) * pBelow->FaceCount();
    if (iChildren > 0xFFFFFFFFu / 4)
        Error::ThrowBadAlloc();

    detail::LevelProgress cProgress(tr("subdividing..."), 4);
    ConvertToRelative();
    if (!SubdivisionLevel::UVCreation() || !pBelow->HasTC())
        RemoveFaceComponent(compTCI);
    const unsigned iFacesBefore = FaceCount();
    // A level without faces takes its coordinate indices after its faces, sized for the
    // transfer that writes every one of them, rather than grown with the faces.
    const bool bTransfer = pBelow->HasTC() && ((FaceComponents() & compTCI) || SubdivisionLevel::UVCreation());
    if (bTransfer && iFacesBefore == 0)
        RemoveFaceComponent(compTCI);
    try
    {
        SetFaceCount(unsigned(iChildren));
    }
    catch (Error *pError)
    {
        // The stores went back to no faces; the caller reports the shortage.
        pError->Discard();
        return false;
    }
    cProgress.Step();

    const detail::LevelAdjacency fAdjacency(*pBelow, pBelow->StoredAdjacency());
    const bool bStoresAdjacency = bPolygons || b == 3;
    if (bStoresAdjacency && AdjacencyCount() < 4 * iChildren)
    {
        SetFaceCount(0);
        Error::ThrowBadAlloc();
    }
    if (b == 3 && !bPolygons)
        LevelChildren::BuildTriangleChildAdjacency(pBelow->FaceCount(), fAdjacency, m_aAdjacency.Items());

    m_iPendingVertexCount = int32_t(m_iRecordedVertexCount);
    cProgress.Step();

    Store<unsigned int> aSlots("xsubdivisionlevel VIC");
    SizeOrThrow(aSlots, uint32_t(std::max<uint64_t>(iChildren, m_iRecordedFaceCount)));
    // The parallel numbering needs the level below's adjacency in one consistent array.
    detail::FlatAdjacency cFlat;
    const bool bParallel = !bPolygons && detail::CornerBuckets::Worthwhile(iChildren) &&
                           cFlat.Build(*pBelow, fAdjacency.StoredItems()) && cFlat.IsConsistent();
    if (!bParallel)
        std::fill(aSlots.begin(), aSlots.end(), LevelChildren::s_iNone);
    const bool bFaceIDs = (FaceComponents() & compFaceID) != 0;
    if (bPolygons)
    {
        const uint32_t iNext = LevelChildren::BuildPolygon(cPolygons, aFirstChild.Items(), uint32_t(iChildren),
                                                           pBelow->m_iRecordedVertexCount, aSlots.Items(), m_aIndices.Items(),
                                                           m_aAdjacency.Items());
        for (unsigned i = 0; i < iChildren; ++i)
        {
            if (bFaceIDs)
                SetFaceID(i, 0);
            SetFaceSelected(i, false, false, false);
        }
        m_iRecordedFaceCount = uint32_t(iChildren);
        m_iRecordedVertexCount = iNext;
        m_iPendingVertexCount = int32_t(iNext);
    }
    else
    {
        if (bParallel)
            LevelChildren::BuildQuadTriangleParallel(b, pBelow->FaceCount(), pBelow->m_aIndices.Items(),
                                                     pBelow->m_iRecordedVertexCount, pBelow->m_iRecordedFaceCount, cFlat.Items(),
                                                     aSlots.Items(), m_aIndices.Items());
        else
            LevelChildren::BuildQuadTriangle(b, pBelow->FaceCount(), pBelow->m_aIndices.Items(), pBelow->m_iRecordedVertexCount,
                                             pBelow->m_iRecordedFaceCount, fAdjacency, aSlots.Items(), m_aIndices.Items());
        // Growing the face count gave the faces beyond the old count id 0 already; only
        // the faces that were there before need clearing.
        const unsigned iKeptIDs = std::min(unsigned(iChildren), iFacesBefore);
        if (bFaceIDs && iKeptIDs != 0)
        {
            unsigned *pIDs = m_aFaceID.Items();
#pragma omp parallel for schedule(static) if (iKeptIDs >= s_iParallelFaces)
            for (int i = 0; i < int(iKeptIDs); ++i)
                pIDs[i] = 0;
        }
    }
    detail::ReleaseScratch(aSlots);
    detail::ReleaseScratch(aFirstChild);

    cProgress.Step();
    // Texture coordinates: every corner of the new faces waits for one (their indices are not
    // read, so not filled first), taken from below. A level that cannot get them is emptied,
    // so that its creation fails as a whole.
    if (bTransfer)
    {
        if (!AddTCIndices())
        {
            SetFaceCount(0);
            return false;
        }
        if (!TransferTextureCoordinates(0, true))
        {
            SetFaceCount(0);
            return false;
        }
    }

    // Without its position store the level has no vertex storage to come: it gives its faces
    // back, so that its creation fails as a whole. The positions get no initial values: the
    // position update that follows writes every one of them (the rules clear those they do
    // not compute) before one is read, so the store may take memory a level gave back.
    bool bPositions = false;
    try
    {
        bPositions = m_aCCPositions.SetItemCountForOverwrite(uint32_t(m_iPendingVertexCount));
    }
    catch (Error *pError)
    {
        if (pError->Code() != Error::ecOutOfMemory)
            throw;
        pError->Discard();
    }
    if (!bPositions)
    {
        SubdivisionSettings::Log(QStringLiteral("Cannot allocate CC pos array\n"));
        SetFaceCount(0);
        return false;
    }
    cProgress.Step();
    return true;
}
