// The reduction that runs when the grid is linked under its mesh: passes that merge four
// grids of one level around a vertex into one grid of the next level, and the rebuild that
// renumbers the mesh's faces after each pass.
#include "KalvexLatticer.h"

#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Mesh.h"
#include "Preferences.h"
#include "SubdivisionLevel.h"

#include <QtCore/QCoreApplication>

#include <algorithm>

namespace kalvex {

namespace {

constexpr uint32_t s_iNoEntry = 0xFFFFFFFFu;
constexpr unsigned s_iFillValue = 888888;
// Corner c of a grid of size s lies at (s·X[c], s·Y[c]); side d runs from corner d to d + 1,
// its point t at (A[d]·t + B[d]·s, C[d]·t + D[d]·s).
constexpr int s_aX[4] = {0, 1, 1, 0};
constexpr int s_aY[4] = {0, 0, 1, 1};
constexpr int s_aA[4] = {1, 0, -1, 0};
constexpr int s_aB[4] = {0, 1, 1, 0};
constexpr int s_aC[4] = {0, 1, 0, -1};
constexpr int s_aD[4] = {0, 0, 1, 1};
// The rotation of the quadrant entry j relative to the corner its grid has at the centre.
constexpr unsigned s_aR[4] = {2, 1, 0, 3};

QString LatticerText(const char *pText)
{
    return QCoreApplication::translate("KalvexLatticer", pText);
}

// Each string is both the identifier ReadSettings looks up and the source text of the translated
// label, so rewording one also changes where its value is found.
const char *const s_pUpperLimitKey = "Preprocessing face count upper limit";
const char *const s_pLowerLimitKey = "Preprocessing face count lower limit";
const char *const s_pEnableKey = "Enable preprocessing on load";

// These values apply when a preference is absent or of another type. RegisterPreferences registers
// the same defaults, so both sets have to change together.
struct LatticerSettings
{
    unsigned m_iUpperLimit = 100000;
    unsigned m_iLowerLimit = 1000;
    bool m_bEnabled = false;
};

LatticerSettings ReadSettings()
{
    LatticerSettings cSettings;
    const Preferences *pPreferences = Kernel()->Preferences();
    if (!pPreferences)
        return cSettings;
    // Negative limits become 0 first, since −1 would turn into 4294967295 as an unsigned count.
    if (auto *pUpper = dynamic_cast<AttributeInstance<int> *>(pPreferences->AttributeByID(QString::fromLatin1(s_pUpperLimitKey))))
        cSettings.m_iUpperLimit = unsigned(std::max(0, pUpper->Value()));
    if (auto *pLower = dynamic_cast<AttributeInstance<int> *>(pPreferences->AttributeByID(QString::fromLatin1(s_pLowerLimitKey))))
        cSettings.m_iLowerLimit = unsigned(std::max(0, pLower->Value()));
    if (auto *pEnabled = dynamic_cast<AttributeInstance<bool> *>(pPreferences->AttributeByID(QString::fromLatin1(s_pEnableKey))))
        cSettings.m_bEnabled = pEnabled->Value();
    return cSettings;
}

/// The grid point that a quadrant's point (k, l) takes from its grid under rotation r.
void RotatedPoint(unsigned r, unsigned o, unsigned k, unsigned l, unsigned &outX, unsigned &outY)
{
    // Point (0, 0) lands on the grid's corner r, and the row l = 0 follows its side r. With o = 2
    // and r = 1, the points (0, 0), (1, 0), (2, 0) read (2, 0), (2, 1), (2, 2).
    switch (r)
    {
    case 0: outX = k; outY = l; break;
    case 1: outX = o - l; outY = k; break;
    case 2: outX = o - k; outY = o - l; break;
    default: outX = l; outY = o - k; break;
    }
}

} // namespace

void KalvexLatticer::RegisterPreferences()
{
    Preferences *pPreferences = Kernel()->Preferences();
    // The upper limit stands for all three, which are registered together.
    if (!pPreferences || pPreferences->AttributeByID(QString::fromLatin1(s_pUpperLimitKey)))
        return;
    const QString sCategory = QStringLiteral("Files");
    const QString sCategoryText = LatticerText("Files");
    pPreferences->RegisterIntegerVariable(QString::fromLatin1(s_pUpperLimitKey), sCategory,
                                          LatticerText(s_pUpperLimitKey), sCategoryText, 100000);
    pPreferences->RegisterIntegerVariable(QString::fromLatin1(s_pLowerLimitKey), sCategory,
                                          LatticerText(s_pLowerLimitKey), sCategoryText, 1000);
    pPreferences->RegisterBoolVariable(QString::fromLatin1(s_pEnableKey), sCategory, LatticerText(s_pEnableKey),
                                       sCategoryText, false);
}

// Takes the new parent as the mesh and reduces at once if MayReduce agrees. A parent of another
// type throws with m_pMesh already null, which puts the queries on the no-grid path.
void KalvexLatticer::OnLinked(const TreeNode *pPreviousParent)
{
    (void)pPreviousParent;
    m_pMesh = dynamic_cast<Mesh *>(Parent());
    // Being unlinked (also when a failed link is undone) leaves a node that describes no
    // mesh; only a parent that is no mesh is an error.
    if (!Parent())
    {
        DropGrid();
        return;
    }
    if (!m_pMesh.Value())
        throw new Error(LatticerText("No mesh found as parent node"), Error::ecGeneral, "KalvexLatticer::OnLinked",
                        "plugins/Latticer/Latticer", __LINE__);
    RegisterPreferences();
    // A second link starts from no grid rather than appending to the old one.
    DropGrid();
    ClearPassStores();
    if (MayReduce())
        Reduce();
}

// Needs a mesh in m_pMesh, which OnLinked has checked. Both limits are inclusive: with the
// defaults, 1000 and 100000 faces pass, while 999 and 100001 do not.
bool KalvexLatticer::MayReduce() const
{
    Mesh *pMesh = m_pMesh.Value();
    const LatticerSettings cSettings = ReadSettings();
    if (pMesh->Type() != Topology::typeQuad || !cSettings.m_bEnabled)
        return false;
    if (const auto *pLevel = dynamic_cast<const SubdivisionLevel *>(pMesh))
        if (pLevel->Index() != 0)
            return false;
    const unsigned iFaces = pMesh->FaceCount();
    if (iFaces > cSettings.m_iUpperLimit)
    {
        Kernel()->Log(LatticerText("Skipping face reduction, too much faces in mesh (%1 faces, limit is %2)\n")
                          .arg(iFaces)
                          .arg(cSettings.m_iUpperLimit));
        return false;
    }
    if (iFaces < cSettings.m_iLowerLimit)
    {
        Kernel()->Log(LatticerText("Skipping face reduction, too few faces in mesh (%1 faces, limit is %2)\n")
                          .arg(iFaces)
                          .arg(cSettings.m_iLowerLimit));
        return false;
    }
    // Renumbering faces would break the face numbering of finer levels and the face indices
    // that undo records hold.
    const kalvex::Geometry *pGeometry = pMesh->Geometry();
    if (pGeometry && pGeometry->LevelCount() > 1)
    {
        Kernel()->Log(LatticerText("Skipping face reduction, the mesh has finer subdivision levels\n"));
        return false;
    }
    if (!Kernel()->IsUndoHistoryEmpty())
    {
        Kernel()->Log(LatticerText("Skipping face reduction, the undo history is not empty\n"));
        return false;
    }
    return true;
}

// Starts with one level 0 grid per face, lets up to two passes build levels 1 and 2, then fills
// the face map. At best 16384 faces become 4096 and then 1024 grids, with m_iRemoved at 3 · (4096
// + 1024) = 15360, the drop in the grid count.
void KalvexLatticer::Reduce()
{
    Mesh *pMesh = m_pMesh.Value();
    const unsigned iFaces = pMesh->FaceCount();
    const unsigned iLowerLimit = ReadSettings().m_iLowerLimit;
    m_bTC = pMesh->TCCount() != 0;
    try
    {
        // The map is sized first: the passes read the grid through the queries, whose grid
        // path needs a map of the mesh's face count; it is filled once the grids are final.
        if (!m_aGrids.Extend(iFaces ? iFaces - 1 : ~uint32_t(0)) || !m_aFaceToGrid.SetItemCount(iFaces, false))
            throw GrowthFailed();
        m_aGrids.SetItemCount(iFaces);
        for (unsigned f = 0; f < iFaces; ++f)
            m_aGrids[f] = {f, 0};
    }
    catch (GrowthFailed &)
    {
        DropGrid();
        return;
    }
    const unsigned iInitialCount = iFaces;
    Kernel()->ProgressStart(LatticerText("preprocessing..."), iFaces);
    m_iRemoved = 0;
    bool bComplete = true;
    try
    {
        for (int iLevel = 0; iLevel < 2; ++iLevel)
        {
            // The lower limit counts grids here: with a limit of 1000, 256 grids after the first
            // pass end the reduction at level 1.
            if (m_aGrids.ItemCount() <= iLowerLimit)
                break;
            RunPass(iLevel);
        }
    }
    catch (GrowthFailed &)
    {
        bComplete = false;
    }
    Kernel()->ProgressEnd();
    ClearPassStores();
    if (!bComplete)
    {
        // A pass that could not finish left the mesh as it was before that pass; the grids
        // of an earlier pass stay true to the mesh, but a partial reduction is not kept.
        DropGrid();
        // An earlier pass may already have renumbered the faces, so adjacency is rebuilt even
        // though no grid is kept.
        pMesh->RecalculateAdjacency(true);
        pMesh->ContentChanged();
        Kernel()->Log(LatticerText("Face reduction failed: not enough memory\n"));
        return;
    }
    pMesh->RecalculateAdjacency(true);
    for (unsigned g = 0; g < m_aGrids.ItemCount(); ++g)
    {
        const LatticerItem &cItem = m_aGrids[g];
        for (unsigned k = 0; k < (1u << (2 * cItem.level)); ++k)
            m_aFaceToGrid[cItem.first + k] = g;
    }
    pMesh->ContentChanged();
    // The division truncates, so the percentage rounds up: 1000 faces in 255 grids give 100 − 25 =
    // 75.
    const unsigned iPercent = iInitialCount ? 100 - (m_aGrids.ItemCount() * 100) / iInitialCount : 0;
    Kernel()->Log(LatticerText("Face count reduced by %1% (%2 faces into %3 grids)\n")
                      .arg(iPercent)
                      .arg(iInitialCount)
                      .arg(m_aGrids.ItemCount()));
}

// AppendFaces numbers new faces from the item counts of these stores, so each pass has to start
// with them empty.
void KalvexLatticer::ClearPassStores()
{
    m_aNewGrids.Clear();
    m_aNewIndices.Clear();
    m_aNewTCIndices.Clear();
    m_aCornerHeads.Clear();
    m_aCornerNext.Clear();
    m_aNewSources.Clear();
}

// Here and in the side functions the grid must be unconsumed, as a negative level cannot serve as
// a shift count.
unsigned KalvexLatticer::CornerVertex(unsigned g, unsigned c) const
{
    const unsigned s = 1u << m_aGrids[g].level;
    return LatticerVertexIndex(g, s * s_aX[c], s * s_aY[c]);
}

// The sums are signed because some coefficients are −1; for t from 0 to s both coordinates stay
// within 0 to s. With s = 2, d = 3, t = 1 the point is (0, 1).
unsigned KalvexLatticer::SideVertex(unsigned g, unsigned d, unsigned t) const
{
    const int s = 1 << m_aGrids[g].level;
    return LatticerVertexIndex(g, unsigned(s_aA[d] * int(t) + s_aB[d] * s), unsigned(s_aC[d] * int(t) + s_aD[d] * s));
}

unsigned KalvexLatticer::SideTCIndex(unsigned g, unsigned d, unsigned t) const
{
    const int s = 1 << m_aGrids[g].level;
    return LatticerTCIndex(g, unsigned(s_aA[d] * int(t) + s_aB[d] * s), unsigned(s_aC[d] * int(t) + s_aD[d] * s));
}

// Neighbours of the same winding run along their common side in opposite directions, so point t is
// compared with point s − t, both ends included. Both grids must have the same level, as only the
// first gives s. A texture seam along the side prevents a match, since a merged grid has one
// texture-coordinate index per point.
bool KalvexLatticer::SidesMatch(unsigned g1, unsigned d1, unsigned g2, unsigned d2) const
{
    const unsigned s = 1u << m_aGrids[g1].level;
    for (unsigned t = 0; t <= s; ++t)
    {
        if (SideVertex(g2, d2, s - t) != SideVertex(g1, d1, t))
            return false;
        if (m_bTC && SideTCIndex(g2, d2, s - t) != SideTCIndex(g1, d1, t))
            return false;
    }
    return true;
}

// Threads a linked list per vertex through the grid corners on it: entry e is corner e % 4 of grid
// e / 4, so 23 is corner 3 of grid 5. Consumed grids stay in the lists and are told apart by their
// negative level; merged grids enter only in the next pass.
void KalvexLatticer::BuildCornerLists()
{
    const unsigned iGrids = m_aGrids.ItemCount();
    if (!m_aCornerHeads.SetItemCount(m_pMesh.Value()->VertexCount(), false) ||
        !m_aCornerNext.SetItemCount(4 * iGrids, false))
        throw GrowthFailed();
    std::fill(m_aCornerHeads.begin(), m_aCornerHeads.end(), s_iNoEntry);
    for (unsigned g = 0; g < iGrids; ++g)
        for (unsigned c = 0; c < 4; ++c)
        {
            const unsigned v = CornerVertex(g, c);
            m_aCornerNext[4 * g + c] = m_aCornerHeads[v];
            m_aCornerHeads[v] = 4 * g + c;
        }
}

// Counts the unconsumed grids of iLevel at v, and the consumed ones whose merged grid has an outer
// corner there. Level −3 stands for corner 2, so that grid counts as outer only through its entry
// with e % 4 == 2.
void KalvexLatticer::CountCorners(unsigned v, int iLevel, unsigned &outSame, unsigned &outOuter) const
{
    outSame = 0;
    outOuter = 0;
    for (uint32_t e = m_aCornerHeads[v]; e != s_iNoEntry; e = m_aCornerNext[e])
    {
        const int iGridLevel = m_aGrids[e / 4].level;
        if (iGridLevel == iLevel)
            ++outSame;
        else if (iGridLevel == -1 - int(e % 4))
            ++outOuter;
    }
}

// Sweeps the vertices until nothing merges. Vertices with an odd number of unconsumed grids start
// the merging; then the outer corners of merged grids take over, so that new grids line up with
// existing ones and can merge again in the next pass. Each merge uses up four grids, so the sweeps
// end.
void KalvexLatticer::RunPass(int iLevel)
{
    BuildCornerLists();
    const unsigned iVertices = m_aCornerHeads.ItemCount();
    bool bGrowing = false;
    bool bRelaxed = false;
    for (;;)
    {
        bool bMerged = false;
        for (unsigned v = 0; v < iVertices; ++v)
        {
            unsigned iSame = 0, iOuter = 0;
            CountCorners(v, iLevel, iSame, iOuter);
            // bGrowing can change in mid-sweep, so vertices after the first merge are already
            // judged by the growing rule.
            const bool bCandidate =
                (bGrowing && iOuter != 0) || (!bGrowing && iSame % 2 == 1) || (bRelaxed && iSame == 2);
            if (bCandidate && TryMergeAround(v, iLevel))
            {
                bGrowing = true;
                bMerged = true;
            }
        }
        if (bMerged)
            continue;
        // A sweep without a merge first ends growing and looks for odd vertices again, then admits
        // vertices with two grids; when that also finds nothing, the pass is over.
        if (bGrowing)
            bGrowing = false;
        else if (!bRelaxed)
            bRelaxed = true;
        else
            break;
    }
    Rebuild();
}

// Tries a merge at the diagonally opposite corner of each grid at v, which leaves v on an outer
// corner of the merged grid, not inside it. Merging changes levels but not the lists, so the walk
// can go on.
unsigned KalvexLatticer::TryMergeAround(unsigned v, int iLevel)
{
    unsigned iMerges = 0;
    for (uint32_t e = m_aCornerHeads[v]; e != s_iNoEntry; e = m_aCornerNext[e])
    {
        const unsigned g = e / 4;
        if (m_aGrids[g].level < 0)
            continue;
        if (TryMerge(CornerVertex(g, (e % 4 + 2) % 4), iLevel))
            ++iMerges;
    }
    return iMerges;
}

// Returns the index of the first new corner, four times the first new face number. With 16 corners
// stored and iCount = 4 it returns 16, and the stores must reach corner 31 and face 7.
uint32_t KalvexLatticer::AppendFaces(unsigned iCount)
{
    const uint32_t b = m_aNewIndices.ItemCount();
    const uint32_t iFaces = b / 4;
    if (!m_aNewIndices.Extend(b + 4 * iCount - 1) || !m_aNewSources.Extend(iFaces + iCount - 1) ||
        (m_bTC && !m_aNewTCIndices.Extend(b + 4 * iCount - 1)))
        throw GrowthFailed();
    return b;
}

// Merges the four grids around w into one of the next level, or returns false with nothing
// changed. Exactly four corners may meet at w, all of unconsumed grids of iLevel. The result goes
// into the new stores; the mesh stays as it is until Rebuild.
bool KalvexLatticer::TryMerge(unsigned w, int iLevel)
{
    unsigned aGrid[4], aCorner[4];
    unsigned n = 0;
    for (uint32_t e = m_aCornerHeads[w]; e != s_iNoEntry; e = m_aCornerNext[e])
    {
        if (n == 4 || m_aGrids[e / 4].level != iLevel)
            return false;
        aGrid[n] = e / 4;
        aCorner[n] = e % 4;
        ++n;
    }
    if (n != 4)
        return false;
    // Order the four so that neighbours around w follow each other.
    for (unsigned p = 1; p < 4; ++p)
    {
        // Side (c + 3) % 4 ends at corner c and side c starts there. A grid with corner 2 at w
        // therefore offers its side 1 to the next grid.
        unsigned q = p;
        while (q < 4 && !SidesMatch(aGrid[p - 1], (aCorner[p - 1] + 3) % 4, aGrid[q], aCorner[q]))
            ++q;
        if (q == 4)
            return false;
        std::swap(aGrid[p], aGrid[q]);
        std::swap(aCorner[p], aCorner[q]);
    }
    // The ring has to close as well; four grids in an open fan around a border vertex fail here.
    if (!SidesMatch(aGrid[0], aCorner[0], aGrid[3], (aCorner[3] + 3) % 4))
        return false;

    const unsigned o = 1u << iLevel;
    const unsigned n2 = 2 * o;
    const uint32_t b = AppendFaces(n2 * n2);
    if (m_aNewGrids.Add({b / 4, iLevel + 1}) == ~uint32_t(0))
        throw GrowthFailed();

    // The (n + 1)² points of the merged grid, and for each cell the face it comes from.
    const unsigned iSide = n2 + 1;
    unsigned aVertices[9 * 9], aTCs[9 * 9], aSources[8 * 8];
    // The quadrants overwrite every filled cell. They overlap on the middle row and column, where
    // the matched sides make both write the same values.
    std::fill_n(aVertices, iSide * iSide, s_iFillValue);
    std::fill_n(aTCs, iSide * iSide, s_iFillValue);
    const unsigned aOffsetX[4] = {0, o, o, 0};
    const unsigned aOffsetY[4] = {0, 0, o, o};
    const Store<unsigned int> &aQuads = SubdivisionLevel::QuadIndexTable(iLevel);
    for (unsigned j = 0; j < 4; ++j)
    {
        // Turns the grid so that w falls on the centre. In quadrant 0, corner 2 at w gives r = 0,
        // no turn; corner 0 gives r = 2, and point (o, o) reads the grid's (0, 0).
        const unsigned r = (s_aR[j] + aCorner[j]) % 4;
        for (unsigned l = 0; l <= o; ++l)
            for (unsigned k = 0; k <= o; ++k)
            {
                unsigned x = 0, y = 0;
                RotatedPoint(r, o, k, l, x, y);
                const unsigned iCell = aOffsetX[j] + k + (aOffsetY[j] + l) * iSide;
                aVertices[iCell] = LatticerVertexIndex(aGrid[j], x, y);
                aTCs[iCell] = m_bTC ? LatticerTCIndex(aGrid[j], x, y) : 0;
                if (k < o && l < o)
                {
                    // The source cell is the lowest corner of the rotated cell's corners.
                    unsigned x1 = 0, y1 = 0;
                    // For o = 2 and r = 1, cell (0, 0) has the corners (2, 0) and (1, 1), so its
                    // source is cell (1, 0).
                    RotatedPoint(r, o, k + 1, l + 1, x1, y1);
                    const unsigned cx = std::min(x, x1), cy = std::min(y, y1);
                    aSources[aOffsetX[j] + k + (aOffsetY[j] + l) * n2] =
                        m_aGrids[aGrid[j]].first + aQuads[cx + cy * o];
                }
            }
    }
    const Store<unsigned int> &aNewQuads = SubdivisionLevel::QuadIndexTable(iLevel + 1);
    for (unsigned y = 0; y < n2; ++y)
        for (unsigned x = 0; x < n2; ++x)
        {
            // Faces are stored in the subdivision order of the new level, which the queries
            // assume. A face from a turned quadrant may begin at another corner than before.
            const unsigned iOffset = aNewQuads[x + y * n2];
            const unsigned aCells[4] = {x + y * iSide, x + 1 + y * iSide, x + 1 + (y + 1) * iSide, x + (y + 1) * iSide};
            for (unsigned c = 0; c < 4; ++c)
            {
                m_aNewIndices[b + 4 * iOffset + c] = aVertices[aCells[c]];
                if (m_bTC)
                    m_aNewTCIndices[b + 4 * iOffset + c] = aTCs[aCells[c]];
            }
            m_aNewSources[b / 4 + iOffset] = aSources[x + y * n2];
        }
    // Done last, since the queries above need the real levels. A grid with corner 1 at w has
    // corner 3 on the outside and gets −1 − 3 = −4.
    for (unsigned j = 0; j < 4; ++j)
        m_aGrids[aGrid[j]].level = -1 - int((aCorner[j] + 2) % 4);
    m_iRemoved += 3;
    Kernel()->ProgressSet(m_iRemoved);
    return true;
}

// Appends the grids no merge consumed, then writes the new face order into the mesh. Every old
// face belongs to one grid, so the new stores hold as many faces as the mesh. The mesh must not
// change before the last index is gathered, because the queries read it by the old numbering.
void KalvexLatticer::Rebuild()
{
    Mesh *pMesh = m_pMesh.Value();
    for (unsigned g = 0; g < m_aGrids.ItemCount(); ++g)
    {
        const LatticerItem cItem = m_aGrids[g];
        if (cItem.level < 0)
            continue;
        const unsigned s = 1u << cItem.level;
        const uint32_t b = AppendFaces(s * s);
        if (m_aNewGrids.Add({b / 4, cItem.level}) == ~uint32_t(0))
            throw GrowthFailed();
        const Store<unsigned int> &aQuads = SubdivisionLevel::QuadIndexTable(cItem.level);
        for (unsigned y = 0; y < s; ++y)
            for (unsigned x = 0; x < s; ++x)
            {
                const unsigned iOffset = aQuads[x + y * s];
                const unsigned aX[4] = {x, x + 1, x + 1, x}, aY[4] = {y, y, y + 1, y + 1};
                for (unsigned c = 0; c < 4; ++c)
                {
                    m_aNewIndices[b + 4 * iOffset + c] = LatticerVertexIndex(g, aX[c], aY[c]);
                    if (m_bTC)
                        m_aNewTCIndices[b + 4 * iOffset + c] = LatticerTCIndex(g, aX[c], aY[c]);
                }
                m_aNewSources[b / 4 + iOffset] = cItem.first + iOffset;
            }
    }
    // Everything the rewrite needs is in place: nothing below can fail, so the mesh never
    // holds a half-renumbered face list.
    const unsigned iFaces = pMesh->FaceCount();
    const uint32_t iComponents = pMesh->FaceComponents();
    std::vector<unsigned char> aStates, aTemps;
    std::vector<unsigned> aIDs;
    // The per-face values are copied out first, since writing in place would overwrite some before
    // they are read, as when faces 0 and 3 trade places.
    for (unsigned f = 0; f < iFaces; ++f)
    {
        if (iComponents & Topology::compState)
        {
            aStates.push_back(pMesh->FaceState(f));
            aTemps.push_back(pMesh->IsFaceTemp(f) ? 1 : 0);
        }
        if (iComponents & Topology::compFaceID)
            aIDs.push_back(pMesh->FaceID(f));
    }
    for (unsigned f = 0; f < iFaces; ++f)
    {
        const unsigned iSource = m_aNewSources[f];
        for (unsigned c = 0; c < 4; ++c)
        {
            pMesh->SetQuadIndex(f, c, m_aNewIndices[4 * f + c]);
            if (m_aNewTCIndices.ItemCount())
                pMesh->SetQuadTCI(f, c, m_aNewTCIndices[4 * f + c]);
        }
        if (iComponents & Topology::compState)
        {
            pMesh->FaceState(f) = aStates[iSource];
            pMesh->SetFaceTemp(f, aTemps[iSource] != 0);
        }
        if (iComponents & Topology::compFaceID)
            pMesh->SetFaceID(f, aIDs[iSource]);
    }
    // m_aFaceToGrid keeps its size, and with it the queries their grid path in the next pass;
    // Reduce fills its entries at the end.
    m_aGrids = m_aNewGrids;
    ClearPassStores();
}

} // namespace kalvex
