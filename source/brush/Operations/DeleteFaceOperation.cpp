#include "brush/Operations/DeleteFaceOperation.h"

#include "Error.h"
#include "MeshRenderer.h"
#include "StoredQuad.h"
#include "StoredTriangle.h"
#include "brush/Operations/LevelFaceLists.h"
#include "mesh/XGeometry.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/SceneServices.h"
#include "subdivision/XSubdivisionLevel.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Operations {

namespace {

/// A side without a neighbour.
constexpr uint32_t s_iNone = 0xFFFFFFFFu;
/// Marks the link of a removed face that is to be rebuilt when it returns (never all ones).
constexpr uint32_t s_iKept = kalvex::Topology::s_iNoNeighbour;

void Log(const QString &sText)
{
    kalvex::detail::ApplicationServices::Current().Log(sText);
}

/// The removed faces' kept links by the face they point to: (slot of the removed face,
/// side). A face that moves takes its entries along, so the links of faces removed earlier
/// in the same execution keep naming it.
using KeptLinks = std::unordered_map<uint32_t, std::vector<std::pair<uint32_t, uint32_t>>>;

/// One level's faces, seen through its face type: 4 sides per quad, 3 per triangle; an
/// adjacency value is face × sides + side.
class LevelFaces
{
public:
    LevelFaces(XSubdivisionLevel &cLevel, bool bLowest)
        : m_cLevel(cLevel), m_bQuads(cLevel.Type() == kalvex::Topology::typeQuad), m_iSides(cLevel.SideCount()),
          m_bLowest(bLowest)
    {
    }

    uint32_t Link(uint32_t f, uint32_t k) const
    {
        return m_bQuads ? m_cLevel.QuadAdjacency(f, k) : m_cLevel.TriangleAdjacency(f, k);
    }
    void SetLink(uint32_t f, uint32_t k, uint32_t iValue)
    {
        if (m_bQuads)
            m_cLevel.SetQuadAdjacency(f, k, iValue);
        else
            m_cLevel.SetTriangleAdjacency(f, k, iValue);
    }

    void Remove(uint32_t f);
    /// Brings back the face kept just beyond the count; answers its index.
    uint32_t BringBack();
    /// Links the faces from the index up to the count with their kept neighbours, both ways.
    void Relink(uint32_t iFirst);
    /// Sets the count for a whole-level change, keeping the states of returning faces.
    void SetWholeCount(uint32_t iCount);

private:
    void SwapFaces(uint32_t a, uint32_t b);
    /// Lowers the face count, keeping the faces beyond it; the totals drop as much.
    void ShrinkTo(uint32_t iCount);
    /// The kept links naming iFrom now name iTo.
    void MoveKeptLinks(std::vector<std::pair<uint32_t, uint32_t>> &aLinks, uint32_t iTo);
    void AddToTotals(int iDelta);

    XSubdivisionLevel &m_cLevel;
    bool m_bQuads;
    uint32_t m_iSides;
    bool m_bLowest;
    KeptLinks m_aKept;
};

void LevelFaces::AddToTotals(int iDelta)
{
    m_cLevel.m_iRecordedFaceCount = uint32_t(std::max<int64_t>(0, int64_t(m_cLevel.m_iRecordedFaceCount) + iDelta));
    if (m_bLowest)
        m_cLevel.m_iGenericFaceCount = uint32_t(std::max<int64_t>(0, int64_t(m_cLevel.m_iGenericFaceCount) + iDelta));
}

void LevelFaces::ShrinkTo(uint32_t iCount)
{
    // Lowering the count keeps the faces beyond it; the level's own face total follows the
    // faces one by one, not the count.
    const int iDelta = int(int64_t(iCount) - int64_t(m_cLevel.FaceCount()));
    const uint32_t iTotal = m_cLevel.m_iRecordedFaceCount;
    m_cLevel.SetFaceCount(iCount);
    m_cLevel.m_iRecordedFaceCount = iTotal;
    AddToTotals(iDelta);
}

void LevelFaces::SwapFaces(uint32_t a, uint32_t b)
{
    // A record read from a face carries no state of its own: the state bytes trade places
    // beside it.
    const unsigned char iStateA = m_cLevel.FaceState(a), iStateB = m_cLevel.FaceState(b);
    if (m_bQuads)
    {
        kalvex::StoredQuad cA, cB;
        cA.LoadFrom(m_cLevel, a);
        cB.LoadFrom(m_cLevel, b);
        cB.StoreTo(m_cLevel, a);
        cA.StoreTo(m_cLevel, b);
    }
    else
    {
        kalvex::StoredTriangle cA, cB;
        cA.LoadFrom(m_cLevel, a);
        cB.LoadFrom(m_cLevel, b);
        cB.StoreTo(m_cLevel, a);
        cA.StoreTo(m_cLevel, b);
    }
    m_cLevel.FaceState(a) = iStateB;
    m_cLevel.FaceState(b) = iStateA;
}

void LevelFaces::MoveKeptLinks(std::vector<std::pair<uint32_t, uint32_t>> &aLinks, uint32_t iTo)
{
    for (const auto &[iSlot, iSide] : aLinks)
    {
        const uint32_t iOld = Link(iSlot, iSide) & ~s_iKept;
        SetLink(iSlot, iSide, (iTo * m_iSides + iOld % m_iSides) | s_iKept);
    }
}

void LevelFaces::Remove(uint32_t f)
{
    const uint32_t n = m_cLevel.FaceCount();
    const uint32_t iLast = n - 1;
    const uint32_t S = m_iSides;
    uint32_t aOwn[4], aLast[4];
    for (uint32_t k = 0; k < S; ++k)
    {
        aOwn[k] = Link(f, k);
        aLast[k] = Link(iLast, k);
    }
    // Sides that point to f lose their neighbour.
    for (uint32_t k = 0; k < S; ++k)
        if ((aOwn[k] & s_iKept) == 0)
            if (const uint32_t g = aOwn[k] / S, m = aOwn[k] % S; g < n && Link(g, m) == f * S + k)
                SetLink(g, m, s_iNone);
    // Sides that point to the last face follow it into f's place (f's own sides among them).
    if (f != iLast)
        for (uint32_t k = 0; k < S; ++k)
            if ((aLast[k] & s_iKept) == 0)
                if (const uint32_t g = aLast[k] / S, m = aLast[k] % S; g < n && Link(g, m) == iLast * S + k)
                    SetLink(g, m, f * S + k);
    // f keeps its links, marked, to be linked again when it returns.
    for (uint32_t k = 0; k < S; ++k)
        if (const uint32_t v = Link(f, k); (v & s_iKept) == 0)
            SetLink(f, k, v | s_iKept);

    if (!m_cLevel.IsFaceVisible(f) && m_cLevel.m_iHiddenFaceCount > 0)
        --m_cLevel.m_iHiddenFaceCount;
    m_cLevel.SetFaceSelected(f, false, false, false);

    if (f != iLast)
    {
        // Faces removed before name f or the last face; they trade places.
        std::vector<std::pair<uint32_t, uint32_t>> aToOwn, aToLast;
        if (auto it = m_aKept.find(f); it != m_aKept.end())
        {
            aToOwn = std::move(it->second);
            m_aKept.erase(it);
        }
        if (auto it = m_aKept.find(iLast); it != m_aKept.end())
        {
            aToLast = std::move(it->second);
            m_aKept.erase(it);
        }
        MoveKeptLinks(aToOwn, iLast);
        MoveKeptLinks(aToLast, f);
        if (!aToOwn.empty())
            m_aKept[iLast] = std::move(aToOwn);
        if (!aToLast.empty())
            m_aKept[f] = std::move(aToLast);
        SwapFaces(f, iLast);
    }
    for (uint32_t k = 0; k < S; ++k)
        if (const uint32_t v = Link(iLast, k); v != s_iNone && (v & s_iKept))
            m_aKept[(v & ~s_iKept) / S].emplace_back(iLast, k);
    m_cLevel.SetFaceID(iLast, 0);
    ShrinkTo(iLast);
}

uint32_t LevelFaces::BringBack()
{
    const uint32_t n = m_cLevel.FaceCount();
    // Checked beforehand: the face is kept within the storage.
    m_cLevel.RestoreFaces(n + 1);
    AddToTotals(1);
    if (!m_cLevel.IsFaceVisible(n))
        ++m_cLevel.m_iHiddenFaceCount;
    m_cLevel.SetFaceID(n, 0);
    m_cLevel.SetFaceSelected(n, false, false, false);
    return n;
}

void LevelFaces::Relink(uint32_t iFirst)
{
    const uint32_t n = m_cLevel.FaceCount();
    const uint32_t S = m_iSides;
    for (uint32_t h = iFirst; h < n; ++h)
        for (uint32_t k = 0; k < S; ++k)
        {
            const uint32_t v = Link(h, k);
            if (v == s_iNone)
                continue;
            const uint32_t iTarget = v & ~s_iKept;
            const uint32_t g = iTarget / S, m = iTarget % S;
            if (g >= n)
            {
                SetLink(h, k, s_iNone);
                continue;
            }
            SetLink(h, k, iTarget);
            SetLink(g, m, h * S + k);
        }
}

void LevelFaces::SetWholeCount(uint32_t iCount)
{
    const uint32_t n = m_cLevel.FaceCount();
    if (iCount > n)
    {
        m_cLevel.RestoreFaces(iCount);
        for (uint32_t f = n; f < iCount; ++f)
            if (!m_cLevel.IsFaceVisible(f))
                ++m_cLevel.m_iHiddenFaceCount;
    }
    else
    {
        for (uint32_t f = iCount; f < n; ++f)
        {
            if (!m_cLevel.IsFaceVisible(f) && m_cLevel.m_iHiddenFaceCount > 0)
                --m_cLevel.m_iHiddenFaceCount;
            m_cLevel.SetFaceSelected(f, false, false, false);
        }
        ShrinkTo(iCount);
        return;
    }
    AddToTotals(int(int64_t(iCount) - int64_t(n)));
}

bool IsLowestLevel(const XSubdivisionLevel &cLevel)
{
    if (auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(cLevel.Geometry()))
        return pGeometry->GetLowestLevel() == &cLevel;
    return cLevel.Index() == 0;
}

/// Why the level cannot take its list, or empty when it can: every face to remove exists
/// (once), the faces to bring back lie in the storage beyond the count, the list does one of
/// the two, and a partial change has the adjacency stored for every side.
QString RefusalReason(XSubdivisionLevel &cLevel, bool bWhole)
{
    if (cLevel.m_aGenericFaces.ItemCount() != 0)
        return QStringLiteral("it keeps a polygon list");
    const kalvex::Store<FaceVisibilityInfo> &aList = cLevel.m_aFaceVisibility;
    const uint32_t n = cLevel.FaceCount();
    const uint32_t iCapacity = cLevel.FaceCapacity();
    if (bWhole)
        return aList.ItemCount() > iCapacity ? QStringLiteral("its faces are not kept") : QString();
    uint64_t iBack = 0;
    std::unordered_set<uint32_t> aRemoved;
    for (const FaceVisibilityInfo &cRecord : aList)
    {
        if (cRecord.m_iFlag)
            ++iBack;
        else if (cRecord.m_iFace >= n || !aRemoved.insert(cRecord.m_iFace).second)
            return QStringLiteral("face %1 cannot be removed").arg(cRecord.m_iFace);
    }
    // A record's flags all turn together, so a list both removing and bringing back faces was
    // never written by a removal.
    if (iBack != 0 && iBack != aList.ItemCount())
        return QStringLiteral("its list both removes and brings back faces");
    if (n + iBack > iCapacity)
        return QStringLiteral("its faces are not kept");
    if (cLevel.AdjacencyCount() < uint64_t(n) * cLevel.SideCount() && !cLevel.LevelBelow())
        cLevel.BuildAdjacency(false);
    if (cLevel.AdjacencyCount() < uint64_t(n) * cLevel.SideCount())
        return QStringLiteral("its adjacency is not stored");
    return QString();
}

/// Removes or brings back the faces of the level's list; false when the level was left alone.
bool ApplyList(XSubdivisionLevel &cLevel)
{
    kalvex::Store<FaceVisibilityInfo> &aList = cLevel.m_aFaceVisibility;
    const uint32_t iCount = aList.ItemCount();
    const uint32_t n = cLevel.FaceCount();
    // An empty list removes and brings back nothing.
    if (iCount == 0)
    {
        Log(QStringLiteral(" level %1 left as it is: its list names no face\n").arg(cLevel.Index()));
        return false;
    }
    // The whole level goes when the list names every face, and comes back when the level
    // is empty. A list bringing back as many faces as the level still has is a partial one.
    const bool bBack = aList[0].m_iFlag != 0;
    const bool bWhole = bBack ? n == 0 : n == iCount;
    QString sRefusal;
    try
    {
        sRefusal = RefusalReason(cLevel, bWhole);
    }
    catch (kalvex::Error *pError)
    {
        sRefusal = pError->Message();
        pError->Discard();
    }
    if (!sRefusal.isEmpty())
    {
        Log(QStringLiteral(" level %1 left as it is: %2\n").arg(cLevel.Index()).arg(sRefusal));
        return false;
    }

    for (uint32_t r = 0; r < cLevel.m_aRenderers.ItemCount(); ++r)
        cLevel.m_aRenderers[r]->OnMeshChange();
    cLevel.TempFileBase();
    kalvex::detail::ApplicationServices &cApplication = kalvex::detail::ApplicationServices::Current();
    cApplication.ProgressStart(DeleteFaceOperation::tr("deleting..."), iCount, iCount / 25);
    Log(QStringLiteral(" deleting %1 faces from level %2").arg(iCount).arg(cLevel.Index()));

    LevelFaces cFaces(cLevel, IsLowestLevel(cLevel));
    if (bWhole)
    {
        cFaces.SetWholeCount(aList[0].m_iFlag ? iCount : 0);
        for (FaceVisibilityInfo &cRecord : aList)
            cRecord.m_iFlag = cRecord.m_iFlag ? 0 : 1;
        cApplication.ProgressSet(iCount);
    }
    else
    {
        // A face still to be removed must never be the last face when another one goes, or
        // it would move: removals run from the highest face down.
        if (aList[0].m_iFlag == 0)
            std::stable_sort(aList.begin(), aList.end(),
                             [](const FaceVisibilityInfo &a, const FaceVisibilityInfo &b) { return a.m_iFace > b.m_iFace; });
        const int64_t iStep = std::max<int64_t>(iCount / 25, 1);
        for (uint32_t i = 0; i < iCount; ++i)
        {
            FaceVisibilityInfo &cRecord = aList[i];
            if (cRecord.m_iFlag)
                cRecord.m_iFace = cFaces.BringBack();
            else
                cFaces.Remove(cRecord.m_iFace);
            cRecord.m_iFlag = cRecord.m_iFlag ? 0 : 1;
            if ((i + 1) % iStep == 0)
                cApplication.ProgressSet(int64_t(i) + 1);
        }
        if (cLevel.FaceCount() > n)
            cFaces.Relink(n);
    }
    detail::RebuildVisibleFaces(cLevel, dynamic_cast<kalvex::XGeometry *>(cLevel.Geometry()));
    cApplication.ProgressEnd();
    return true;
}

} // namespace

DeleteFaceOperation::DeleteFaceOperation() = default;

DeleteFaceOperation::~DeleteFaceOperation() = default;

void DeleteFaceOperation::AddLevel(int iLevelID)
{
    m_aLevelIDs.Add(iLevelID);
}

bool DeleteFaceOperation::ExecuteAndInvert()
{
    for (const int iLevelID : m_aLevelIDs)
    {
        XSubdivisionLevel *pLevel = detail::LevelOf(iLevelID);
        if (!pLevel)
        {
            Log(QStringLiteral(" level %1 not found\n").arg(iLevelID));
            continue;
        }
        ApplyList(*pLevel);
    }
    kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
    kalvex::detail::DialogServices::Current().RefreshSceneInfo();
    return true;
}

void DeleteFaceOperation::Serialize(kalvex::Stream &cStream)
{
    detail::SerializeLevelFaceLists(cStream, m_aLevelIDs);
}

} // namespace Operations
