// Unsubdivision: the coarser quad level from which a quad level was made by Catmull-Clark
// subdivision, inserted beneath it as the new level 0. Every four faces around a common face
// point become one coarse quad whose corners are the fine vertices opposite that face point.
//
// The coarse faces are found from seed vertices: a vertex that is a coarse corner still owed
// faces has, around it, an odd number of faces left (or an odd initial count and faces left),
// while edge and face points never have. Each vertex's value holds its initial face count in
// the upper 16 bits and what is left in the lower 16 bits (plus 0x8000 for an odd initial
// count), so the seed test is one look at the lower half. The search for the next seed from
// a vertex onwards (cyclically) runs on a set of the qualifying vertices, kept as the counts
// change, so it costs the same as a walk over the vertices would without walking them.
//
// Faces around a vertex live in four flat per-vertex lists (no general adjacency): each coarse
// face is then found by a constant amount of work around its face point.
#include "subdivision/XSubdivisionLevel.h"

#include "Error.h"
#include "mesh/XGeometry.h"
#include "objectmodel/ApplicationServices.h"
#include "subdivision/LevelChildren.h"
#include "subdivision/LevelProgress.h"
#include "subdivision/QuadSeedSet.h"
#include "subdivision/SubdivisionSettings.h"

#include <QtCore/QFileInfo>

#include <array>

using namespace kalvex;
using detail::ApplicationServices;
using detail::QuadSeedSet;
using detail::SubdivisionSettings;

namespace {

constexpr uint32_t s_iNoFineFace = 0xFFFFFFFFu;
constexpr uint32_t s_iNoFineVertex = 0xFFFFFFFFu;
constexpr uint32_t s_iOddMark = 0x8000u;

/// Why unsubdivision stopped after the new level was made.
enum class UnsubdivideFailure
{
    None,
    Extraordinary, ///< a vertex with more than four faces
    NotSubdivided, ///< no seed, a child not found, or more coarse corners than the count allows
    OutOfMemory
};

/// Logs the line (always) and shows the status text in red while level messages are on.
bool RefuseUnsubdivide(const QString &sLog, const QString &sStatus)
{
    if (SubdivisionSettings::LevelMessages())
        ApplicationServices::Current().SetStatus(sStatus, 2);
    ApplicationServices::Current().Log(sLog);
    return false;
}

/// Sizes a working store; false when the memory is refused.
template <class T>
bool SizeWorkStore(Store<T> &aStore, uint32_t iCount)
{
    try
    {
        return aStore.SetItemCount(iCount, false);
    }
    catch (Error *pError)
    {
        if (pError->Code() != Error::ecOutOfMemory)
            throw;
        pError->Discard();
        return false;
    }
}

/// The search for the coarse faces of one level (steps 5 to 8 of the rebuild): it reads the
/// fine level and writes the corners of the new one as fine vertex numbers.
class CoarseFaceSearch
{
public:
    CoarseFaceSearch(XSubdivisionLevel &cFine, XSubdivisionLevel &cCoarse) : m_cFine(cFine), m_cCoarse(cCoarse) {}

    UnsubdivideFailure Run(uint32_t iNewFaces, detail::LevelProgress &cProgress);
    /// The chosen fine vertices, one per corner of each new face, in creation order.
    Store<unsigned int> &Chosen() { return m_aChosen; }
    /// The four children of each new face, by new corner.
    const Store<unsigned int> &Children() const { return m_aChildren; }
    /// The initial face count of a fine vertex.
    unsigned InitialCount(uint32_t v) const { return m_aValues[v] >> 16; }
    uint32_t Face(unsigned k, uint32_t v) const { return m_aFaceLists[k][v]; }

private:
    bool IsConsumed(uint32_t f) const { return m_cFine.IsFaceActive(f); }
    bool IsSeed(uint32_t v) const
    {
        const uint32_t iLow = m_aValues[v] & 0xFFFFu;
        return (iLow & 1u) != 0 || iLow > s_iOddMark;
    }
    /// Lowers the count of faces left around v, keeping the seed set in step.
    void LowerRemaining(uint32_t v)
    {
        if ((m_aValues[v] & 0x7FFFu) == 0)
            return;
        --m_aValues[v];
        if (IsSeed(v))
            m_cSeeds.Insert(v);
        else
            m_cSeeds.Erase(v);
    }
    bool IsFaceOf(uint32_t v, uint32_t f) const
    {
        for (unsigned k = 0; k < 4; ++k)
            if (m_aFaceLists[k][v] == f)
                return true;
        return false;
    }
    unsigned CornerOf(uint32_t f, uint32_t v) const
    {
        for (unsigned k = 0; k < 4; ++k)
            if (m_cFine.QuadIndex(f, k) == v)
                return k;
        return 4;
    }

    XSubdivisionLevel &m_cFine;
    XSubdivisionLevel &m_cCoarse;
    Store<unsigned int> m_aValues{"subdiv unsubdividefaces vertices"}; ///< 1 per fine vertex
    std::array<Store<unsigned int>, 4> m_aFaceLists;                  ///< the k-th face of each fine vertex
    Store<unsigned int> m_aChosen{"subdiv unsubdividefaces new"};       ///< 4 per new face
    Store<unsigned int> m_aChildren{"unknown"};                         ///< 4 per new face
    QuadSeedSet m_cSeeds;
};

UnsubdivideFailure CoarseFaceSearch::Run(uint32_t iNewFaces, detail::LevelProgress &cProgress)
{
    const uint32_t iVertices = m_cFine.VertexCount();
    const uint32_t iFaces = m_cFine.FaceCount();
    if (!SizeWorkStore(m_aValues, iVertices) || !SizeWorkStore(m_aChosen, 4 * iNewFaces) ||
        !SizeWorkStore(m_aChildren, 4 * iNewFaces) || !m_cSeeds.Reset(iVertices))
        return UnsubdivideFailure::OutOfMemory;
    for (Store<unsigned int> &aList : m_aFaceLists)
    {
        if (!SizeWorkStore(aList, iVertices))
            return UnsubdivideFailure::OutOfMemory;
        std::fill(aList.begin(), aList.end(), s_iNoFineFace);
    }
    std::fill(m_aValues.begin(), m_aValues.end(), 0u);

    // Faces around each vertex; the consumed mark (the active bit) is cleared on the way.
    for (uint32_t j = 0; j < iFaces; ++j)
    {
        m_cFine.SetFaceActive(j, false);
        for (unsigned k = 0; k < 4; ++k)
        {
            const uint32_t v = m_cFine.QuadIndex(j, k);
            if (v >= iVertices)
                return UnsubdivideFailure::NotSubdivided;
            if (m_aValues[v] >= 4)
                return UnsubdivideFailure::Extraordinary;
            m_aFaceLists[m_aValues[v]][v] = j;
            ++m_aValues[v];
        }
    }
    for (uint32_t v = 0; v < iVertices; ++v)
    {
        const uint32_t n = m_aValues[v];
        m_aValues[v] = n * 65537u + ((n & 1u) ? s_iOddMark : 0u);
        if (IsSeed(v))
            m_cSeeds.Insert(v);
    }

    uint32_t iCursor = 0;
    for (uint32_t l = 0; l < iNewFaces; ++l)
    {
        // The seed: the next qualifying vertex that still has a face to give.
        uint32_t iSeed = s_iNoFineVertex, w = s_iNoFineFace;
        for (;;)
        {
            iSeed = m_cSeeds.NextFrom(iCursor);
            if (iSeed == QuadSeedSet::s_iNone)
                return UnsubdivideFailure::NotSubdivided;
            for (unsigned k = 0; k < 4 && w == s_iNoFineFace; ++k)
            {
                const uint32_t f = m_aFaceLists[k][iSeed];
                if (f != s_iNoFineFace && !IsConsumed(f))
                    w = f;
            }
            if (w != s_iNoFineFace)
                break;
            // Every face of this seed is taken, and stays so: it can never give a face again.
            m_cSeeds.Erase(iSeed);
            iCursor = iSeed + 1 < iVertices ? iSeed + 1 : 0;
        }

        const unsigned D = CornerOf(w, iSeed);
        const uint32_t G = m_cFine.QuadIndex(w, (D + 2) % 4);
        const uint32_t O = m_cFine.QuadIndex(w, (D + 1) % 4);
        uint32_t aChild[4] = {w, s_iNoFineFace, s_iNoFineFace, s_iNoFineFace};
        for (unsigned k = 0; k < 4; ++k)
        {
            const uint32_t f = m_aFaceLists[k][G];
            if (f != s_iNoFineFace && f != w && !IsConsumed(f) && CornerOf(f, O) < 4)
                aChild[1] = f;
        }
        for (unsigned i = 2; i < 4 && aChild[i - 1] != s_iNoFineFace; ++i)
            for (unsigned k = 0; k < 4 && aChild[i] == s_iNoFineFace; ++k)
            {
                const uint32_t iAdjacent = m_cFine.QuadAdjacency(aChild[i - 1], k);
                if (iAdjacent == s_iNoFineFace || (iAdjacent & detail::LevelChildren::s_iBorderBit) || iAdjacent / 4 >= iFaces)
                    continue;
                const uint32_t f = iAdjacent / 4;
                if (f != aChild[i - 2] && IsFaceOf(G, f))
                    aChild[i] = f;
            }
        // Four distinct children that are still free, or this is no subdivision result.
        for (unsigned i = 0; i < 4; ++i)
        {
            if (aChild[i] == s_iNoFineFace || (i > 0 && IsConsumed(aChild[i])))
                return UnsubdivideFailure::NotSubdivided;
            for (unsigned j = 0; j < i; ++j)
                if (aChild[j] == aChild[i])
                    return UnsubdivideFailure::NotSubdivided;
        }

        for (unsigned i = 0; i < 4; ++i)
        {
            const unsigned iCornerOfG = CornerOf(aChild[i], G);
            if (iCornerOfG > 3)
                return UnsubdivideFailure::NotSubdivided;
            const uint32_t v = m_cFine.QuadIndex(aChild[i], (iCornerOfG + 2) % 4);
            if (IsFaceOf(v, aChild[i]))
            {
                m_cFine.SetFaceActive(aChild[i], true);
                LowerRemaining(v);
            }
            m_aChosen[4 * l + i] = v;
            m_aChildren[4 * l + i] = aChild[i];
            m_cCoarse.SetQuadIndex(l, i, v);
        }
        m_cCoarse.SetFaceSelected(l, false, false, false);
        if (m_cCoarse.FaceComponents() & Topology::compFaceID)
            m_cCoarse.SetFaceID(l, 0);
        cProgress.Step();
        iCursor = m_cCoarse.QuadIndex(l, 0);
    }
    return UnsubdivideFailure::None;
}

/// When the fine level numbers its faces as children of the coarse ones (child c of face p
/// is face 4p + c, with the coarse corner at its own corner (0, 1, 3, 2)[c]), the coarse
/// faces take the numbers and corner order that make the two levels agree; the fine level
/// is then exactly the subdivision of the new one, as every level relation expects. Nothing
/// changes for a fine level in any other order.
void PlaceInChildOrder(XSubdivisionLevel &cFine, XSubdivisionLevel &cCoarse, const Store<unsigned int> &aChildren)
{
    const uint32_t c = cCoarse.FaceCount();
    Store<unsigned int> aPlaced("unknown");
    if (!SizeWorkStore(aPlaced, 4 * c))
        return;
    Store<unsigned char> aTaken("unknown");
    if (!SizeWorkStore(aTaken, c))
        return;
    std::fill(aTaken.begin(), aTaken.end(), static_cast<unsigned char>(0));
    for (uint32_t l = 0; l < c; ++l)
    {
        const uint32_t p = aChildren[4 * l] / 4;
        if (p >= c || aTaken[p])
            return;
        aTaken[p] = 1;
        // The corner k of the parent that the first child sits at.
        const unsigned iFirstCorner = detail::LevelChildren::s_aQuadCornerChild[aChildren[4 * l] % 4];
        for (unsigned i = 0; i < 4; ++i)
        {
            const unsigned k = (iFirstCorner + i) % 4;
            const uint32_t iChild = aChildren[4 * l + i];
            if (iChild != 4 * p + detail::LevelChildren::s_aQuadCornerChild[k] ||
                cFine.QuadIndex(iChild, k) != cCoarse.QuadIndex(l, i))
                return;
            aPlaced[4 * p + k] = cCoarse.QuadIndex(l, i);
        }
    }
    for (uint32_t p = 0; p < c; ++p)
        for (unsigned k = 0; k < 4; ++k)
            cCoarse.SetQuadIndex(p, k, aPlaced[4 * p + k]);
}

} // namespace

bool XSubdivisionLevel::Unsubdivide()
{
    auto *pGeometry = dynamic_cast<XGeometry *>(Geometry());
    if (m_pPrevLevel.Value() || FaceCount() == 0 || FaceCount() != TotalFaceCount() || !pGeometry ||
        pGeometry->GetActiveLevel() != this)
        return RefuseUnsubdivide(QStringLiteral(" Not full, not lowest or active level"),
                                 tr("Only the full lowest level can be unsubdivided!"));
    if (FaceCount() % 4 != 0 || Type() != typeQuad)
        return RefuseUnsubdivide(Type() == typeQuad ? QStringLiteral(" Facecount is not a multiple of 4.")
                                                    : QStringLiteral(" Not a quadric mesh"),
                                 tr("This mesh cannot be unsundivided!"));

    const uint32_t c = FaceCount() / 4;
    const uint32_t d = m_iOpenEdgeCount / 2;
    const int64_t iNewVertices =
        int64_t(m_iRecordedVertexCount) - (4 * int64_t(c) - int64_t(d)) / 2 - int64_t(d) - int64_t(c);
    if (iNewVertices <= 0 || iNewVertices > int64_t(VertexCount()))
        return RefuseUnsubdivide(QStringLiteral(" Not a subdivided mesh"), tr("This mesh cannot be unsundivided!"));
    if (AdjacencyCount() == 0)
        BuildAdjacency(false);

    UpdateRenderers();

    // The active bits are the consumed marks of the search: kept here to be given back on
    // failure, since the level-file export writes only active faces.
    Store<unsigned char> aActive("unknown");
    if (!SizeWorkStore(aActive, FaceCount()))
    {
        SubdivisionSettings::CriticalBox(tr("Not enough memory to complete this operation."));
        return false;
    }
    for (uint32_t f = 0; f < FaceCount(); ++f)
        aActive[f] = IsFaceActive(f) ? 1 : 0;

    auto *pCoarse = new XSubdivisionLevel(0u, 0u, 0u, 0u, true);
    m_pPrevLevel.SetValue(pCoarse, Attribute::tfSilent);
    pCoarse->m_pNextLevel.SetValue(this, Attribute::tfSilent);
    pCoarse->m_bAbsolute = true;
    pGeometry->AddLevel(pCoarse, true);
    const QFileInfo cBase(TempFileBase());
    pCoarse->SetTempFilePrefix(cBase.path() + QStringLiteral("/_") + cBase.fileName());
    pGeometry->SetLocked(true);

    // Every failure after this point gives back the active bits, unlocks the geometry, makes
    // this level the lowest and active one again and deletes the new level.
    auto fRollBack = [&]() {
        for (uint32_t f = 0; f < FaceCount(); ++f)
            SetFaceActive(f, aActive[f] != 0);
        pGeometry->SetLocked(false);
        pGeometry->SetActiveLevel(this);
        pCoarse->m_pNextLevel.SetValue(nullptr, Attribute::tfSilent);
        delete pCoarse;
        m_pPrevLevel.SetValue(nullptr, Attribute::tfSilent);
    };

    UnsubdivideFailure eFailure = UnsubdivideFailure::None;
    {
        detail::LevelProgress cProgress(tr("unsubdividing..."), c);
        CoarseFaceSearch cSearch(*this, *pCoarse);
        try
        {
            pCoarse->SetFaceCount(c);
            eFailure = cSearch.Run(c, cProgress);
            if (eFailure == UnsubdivideFailure::None)
            {
                // The new vertices: the chosen fine vertices, once each, in ascending order.
                Store<unsigned int> aCreated("subdiv unsubdividefaces created");
                if (!SizeWorkStore(aCreated, VertexCount()))
                    Error::ThrowBadAlloc();
                std::fill(aCreated.begin(), aCreated.end(), s_iNoFineVertex);
                for (unsigned v : cSearch.Chosen())
                    aCreated[v] = 0;
                uint32_t iCreated = 0;
                for (uint32_t v = 0; v < VertexCount(); ++v)
                    if (aCreated[v] != s_iNoFineVertex)
                        aCreated[v] = iCreated++;
                if (int64_t(iCreated) != iNewVertices)
                    eFailure = UnsubdivideFailure::NotSubdivided;
                else
                {
                    PlaceInChildOrder(*this, *pCoarse, cSearch.Children());
                    pCoarse->m_iVertexBound = 0;
                    pCoarse->SetVertexCount(uint32_t(iNewVertices));
                    for (uint32_t v = 0; v < VertexCount(); ++v)
                        if (aCreated[v] != s_iNoFineVertex)
                        {
                            pCoarse->SetVertexPosition(aCreated[v], VertexPosition(v));
                            ++pCoarse->m_iVertexBound;
                        }
                    for (uint32_t l = 0; l < c; ++l)
                        for (unsigned k = 0; k < 4; ++k)
                            pCoarse->SetQuadIndex(l, k, aCreated[pCoarse->QuadIndex(l, k)]);

                    pCoarse->m_iStrokeCounter = 1;
                    pCoarse->m_iAppliedStrokeMark = 1;
                    pCoarse->m_iRecordedTCCount = 0;
                    pCoarse->m_iOpenEdgeCount = d;
                    pCoarse->m_iRecordedFaceCount = c;
                    pCoarse->m_iRecordedVertexCount = uint32_t(iNewVertices);
                    pCoarse->m_aSymmetry.Clear();

                    // A coarse corner with four faces is moved from its fine position to
                    // 2·P − Σ over its faces (the opposite corner / 16 + the two others / 32).
                    for (uint32_t m = 0; m < VertexCount(); ++m)
                    {
                        if (aCreated[m] == s_iNoFineVertex || cSearch.InitialCount(m) != 4)
                            continue;
                        Vector P = VertexPosition(m);
                        for (unsigned k = 0; k < 4; ++k)
                        {
                            const uint32_t f = cSearch.Face(k, m);
                            unsigned iCorner = 0;
                            while (iCorner < 4 && QuadIndex(f, iCorner) != m)
                                ++iCorner;
                            P -= QuadVertexPosition(f, (iCorner + 2) % 4) * 0.0625f;
                            P -= QuadVertexPosition(f, (iCorner + 1) % 4) * 0.03125f;
                            P -= QuadVertexPosition(f, (iCorner + 3) % 4) * 0.03125f;
                        }
                        pCoarse->SetVertexPosition(aCreated[m], P * 2.0f);
                    }
                }
            }
        }
        catch (Error *pError)
        {
            if (pError->Code() != Error::ecOutOfMemory)
            {
                // Not ours to report: everything is undone first, then it is passed on.
                fRollBack();
                throw;
            }
            pError->Discard();
            eFailure = UnsubdivideFailure::OutOfMemory;
        }
        if (eFailure != UnsubdivideFailure::None)
            fRollBack();
    }
    switch (eFailure)
    {
    case UnsubdivideFailure::None:
        break;
    case UnsubdivideFailure::Extraordinary:
        return RefuseUnsubdivide(QStringLiteral(" Mesh contains extraordinary vertices"),
                                 tr("This mesh contains extraordinary vertices!"));
    case UnsubdivideFailure::NotSubdivided:
        return RefuseUnsubdivide(QStringLiteral(" Not a subdivided mesh"), tr("This mesh cannot be unsundivided!"));
    case UnsubdivideFailure::OutOfMemory:
        SubdivisionSettings::CriticalBox(tr("Not enough memory to complete this operation."));
        return false;
    }

    // The new level: all faces visible, its own adjacency and normals. Its adjacency comes
    // first: the CC positions of the level above read the borders and edges from it.
    pCoarse->m_aFaceIndexTable.Clear();
    pCoarse->m_iHiddenFaceCount = 0;
    pCoarse->m_bAdjacencyValid = false;
    pCoarse->BuildAdjacency(false);
    pCoarse->RecalculateNormals(false);

    // The former lowest level: every face hidden and selected, its CC positions from below.
    for (uint32_t f = 0; f < FaceCount(); ++f)
        SetFaceVisible(f, false);
    m_iHiddenFaceCount = FaceCount();
    m_aFaceIndexTable.Clear();
    Store<unsigned int> aNoFaces("subdiv unsubdividefaces list");
    SelectAndHideFaces(aNoFaces);
    try
    {
        if (m_aCCPositions.SetItemCount(VertexCount()))
            CalculateCCPositions();
    }
    catch (Error *pError)
    {
        // Without memory for them the CC positions are computed again when next needed.
        if (pError->Code() != Error::ecOutOfMemory)
            throw;
        pError->Discard();
        m_aCCPositions.Clear();
    }

    pGeometry->SetLocked(false);
    pGeometry->SetActiveLevel(pCoarse);
    return true;
}
