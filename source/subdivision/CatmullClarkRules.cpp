#include "subdivision/CatmullClarkRules.h"

#include <omp.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace kalvex::detail {

bool CatmullClarkRules::VertexPoint(bool bQuads, const Vector &P, const Vector &cSum, const Vector &cOriginal, uint16_t iFaces,
                                    Vector &outPoint)
{
    const float fB = bQuads ? 4.0f : 3.0f;
    const float fC = bQuads ? 9.0f : 16.0f;
    const float fRB = bQuads ? 16.0f : 18.0f;
    const unsigned iRegular = bQuads ? 4 : 6;
    const unsigned k = iFaces & s_iCountMask;
    if ((iFaces & s_iBorderFlag) && (k == 1 || BorderSides(iFaces) == 2))
    {
        outPoint = k == 1 ? P : (P * 2.0f + cOriginal) / fB;
        return true;
    }
    if (k == 0)
        return false;
    Vector Q = (cSum / float(k) + P * fC) / fRB;
    if (k != iRegular && k > 1)
        Q = P + (Q - P) * (4.0f / float(k));
    outPoint = Q;
    return true;
}

void CatmullClarkRules::QuadTriangleVertices(const Below &cBelow, const Target &cTarget, const VertexTables &cTables,
                                             uint8_t *pWritten)
{
    const bool bQuads = cBelow.m_iSides == 4;
    Vector *pCC = cTarget.m_pCC;
    for (uint32_t i = 0; i < cBelow.m_iVertexCount; ++i)
    {
        if (cTables.m_pFaces[i] == 0)
            continue;
        const uint32_t n = cTables.m_pConversion[i];
        Vector Q;
        if (n < cTarget.m_iCCCount &&
            VertexPoint(bQuads, cBelow.m_cPositions[i], ToVector(LoadLanes(cTables.m_pSums + std::size_t(4) * i)),
                        cTables.m_pOriginals[i], cTables.m_pFaces[i], Q))
        {
            pCC[n] = Q;
            pWritten[n] = 1;
        }
    }
}

void CatmullClarkRules::QuadTriangleVerticesInPlace(const Below &cBelow, const Target &cTarget, const VertexTables &cTables)
{
    const bool bQuads = cBelow.m_iSides == 4;
    Vector *pCC = cTarget.m_pCC;
    for (uint32_t i = 0; i < cBelow.m_iVertexCount; ++i)
    {
        const uint32_t n = cTables.m_pConversion[i];
        if (cTables.m_pFaces[i] != 0 && n < cTarget.m_iCCCount)
            VertexPoint(bQuads, cBelow.m_cPositions[i], pCC[n], cTables.m_pOriginals[i], cTables.m_pFaces[i], pCC[n]);
    }
}

void CatmullClarkRules::ClearUnwritten(Vector *pCC, const uint8_t *pWritten, std::size_t iBegin, std::size_t iEnd)
{
    // Eight notes at a time: on a whole level every position is written.
    constexpr uint64_t iAllWritten = 0x0101010101010101ull;
    std::size_t i = iBegin;
    for (; i + 8 <= iEnd; i += 8)
    {
        uint64_t iNotes;
        std::memcpy(&iNotes, pWritten + i, sizeof(iNotes));
        if (iNotes == iAllWritten)
            continue;
        for (std::size_t j = i; j < i + 8; ++j)
            if (!pWritten[j])
                pCC[j] = Vector();
    }
    for (; i < iEnd; ++i)
        if (!pWritten[i])
            pCC[i] = Vector();
}

namespace {

/// The values of one bucket's vertices, in buffers of one thread.
struct BucketValues
{
    std::vector<uint32_t> m_aConversion;
    std::vector<float> m_aSums; ///< four floats (lanes) per vertex
    std::vector<Vector> m_aOriginals;
    std::vector<uint16_t> m_aFaces;
};

} // namespace

unsigned CatmullClarkRules::QuadTriangleParallel(const Below &cBelow, const uint32_t *pAdjacency, const CornerBuckets &cBuckets,
                                                 const Target &cTarget, uint8_t *pWritten, bool &outSerial, bool &outRegroup)
{
    return cBelow.m_iSides == 4 ? QuadTriangleParallelOf<4>(cBelow, pAdjacency, cBuckets, cTarget, pWritten, outSerial, outRegroup)
                                : QuadTriangleParallelOf<3>(cBelow, pAdjacency, cBuckets, cTarget, pWritten, outSerial, outRegroup);
}

template <unsigned B>
unsigned CatmullClarkRules::QuadTriangleParallelOf(const Below &cBelow, const uint32_t *pAdjacency, const CornerBuckets &cBuckets,
                                                   const Target &cTarget, uint8_t *pWritten, bool &outSerial, bool &outRegroup)
{
    constexpr unsigned b = B;
    constexpr bool bQuads = B == 4;
    Vector *pCC = cTarget.m_pCC;
    const uint32_t iCCCount = cTarget.m_iCCCount;
    const unsigned iFaceCount = cBelow.m_iFaceCount;
    const uint64_t iSlotCount = uint64_t(b) * iFaceCount;
    const auto fAdjacency = [pAdjacency](unsigned f, unsigned k) { return pAdjacency[b * f + k]; };
    const std::size_t iChildStride = std::size_t(4) * b;
    // Pieces of faces taken by the threads as they come, so that a thread the system holds
    // back delays the pass by one piece only. The two sides of an edge are mostly in one
    // piece: on the grid-like faces of a subdivided level the face across lies at most about
    // one row of faces on.
    constexpr unsigned iPiece = 8192;
    const int iPieces = int((uint64_t(iFaceCount) + iPiece - 1) / iPiece);
    // Faces ahead whose corners, sides and children are fetched while this one is computed.
    constexpr unsigned iAhead = 32;

    const unsigned iThreads = unsigned(std::max(1, omp_get_max_threads()));
    const std::size_t iBucketVertices = cBuckets.BucketVertices();

    // One parallel region per run: the notes of written positions cleared (without notes at
    // all, the positions), then face points and edge points, then vertex points, then the
    // positions no rule wrote cleared (with notes), with a barrier between them (a run
    // without notes has none between the face and vertex points, see below). Each position
    // is written, and noted, by one thread.
    // Face points and edge points, piece by piece: an edge whose two sides are in one piece
    // is visited twice in the serial pass's order (the first side writes its sum, the second
    // adds its own and halves); one across two pieces is computed by its first side alone,
    // (first sum + second sum) × 0.5, which is what the serial pass computes in two visits.
    // Every side that names a side in range must be named back, else the pairs of visits are
    // not those of the serial pass. The pass also tells whether every vertex below that a
    // face names keeps its number here, as on every level made here.
    // Vertex points: the vertices of one bucket are mapped, summed and finished by one thread
    // in its own buffers, and each vertex point is written once.
    // With notes, a first run writes none: on a level numbered as a level made here (every
    // vertex below keeps its number, face f's point is V + f, the edge points follow in the
    // order of their first sides, and nothing lies past them) every position is written, and
    // the run shows it: each piece's first sides name consecutive numbers that continue the
    // pieces before, and every vertex below gets its point. Only when that does not hold, the
    // rules run again with notes.
    std::vector<uint32_t> aRuns;
    try
    {
        aRuns.resize(2 * std::size_t(iPieces));
    }
    catch (const std::bad_alloc &)
    {
        outSerial = true;
        return 0;
    }
    static constexpr unsigned s_aQuadSlot[4] = {0, 5, 14, 11};
    static constexpr unsigned s_aTriangleSlot[3] = {0, 5, 11};
    const unsigned *pSlot = bQuads ? s_aQuadSlot : s_aTriangleSlot;
    const int iBuckets = int(cBuckets.BucketCount());
    const int64_t iCCCountSigned = int64_t(iCCCount);
    constexpr std::size_t s_iClearChunk = 65536;
    const int64_t iClearChunks = int64_t((std::size_t(iCCCount) + s_iClearChunk - 1) / s_iClearChunk);
    const uint32_t iVertexCount = cBelow.m_iVertexCount;
    const uint64_t iFirstEdgePoint = uint64_t(iVertexCount) + iFaceCount;
    int64_t iSkipped = 0, iMismatched = 0, iStray = 0, iNoBuffers = 0;
    for (bool bTryUnnoted = pWritten != nullptr;; bTryUnnoted = false)
    {
        uint8_t *const pNotes = bTryUnnoted ? nullptr : pWritten;
        // A run without notes leaves the vertex points' positions to the vertex pass, which may
        // write them at the same time: a face or edge point there fails the run anyway.
        const uint32_t iLowest = bTryUnnoted ? iVertexCount : 0;
        int64_t iRenumbered = 0, iUnlisted = 0, iVertexPoints = 0;
        iSkipped = 0;
        // Face points and edge points of piece p (counts into the caller's).
        const auto FacePiece = [&](int p, int64_t &rSkipped, int64_t &rMismatched, int64_t &rRenumbered,
                                   int64_t &rUnlisted) {
            const unsigned iBegin = unsigned(p) * iPiece;
            const unsigned iEnd = unsigned(std::min<uint64_t>(uint64_t(iBegin) + iPiece, iFaceCount));
            // The first edge point of the piece's first sides and their count.
            uint32_t iRunFirst = 0, iRun = 0;
            for (unsigned f = iBegin; f < iEnd; ++f)
            {
                const uint32_t *pChild = cTarget.m_pChildCorners + iChildStride * f;
                if (f + iAhead < iEnd)
                {
                    __builtin_prefetch(pChild + iChildStride * iAhead);
                    __builtin_prefetch(cBelow.m_pCorners + std::size_t(b) * (f + iAhead));
                    __builtin_prefetch(pAdjacency + std::size_t(b) * (f + iAhead));
                }
                const uint32_t *pCorner = cBelow.m_pCorners + std::size_t(b) * f;
                unsigned iOthers = 0;
#pragma GCC unroll 4
                for (unsigned m = 0; m < b; ++m)
                    iOthers += pCorner[m] < iVertexCount && pChild[pSlot[m]] != pCorner[m];
                rRenumbered += iOthers;
                Lanes P[4];
                uint32_t aAdjacency[4];
                LoadFace<B>(cBelow, f, fAdjacency, P, aAdjacency);
                const uint32_t iFacePoint = pChild[2];
                rUnlisted += iFacePoint != iVertexCount + f;
                if (iFacePoint < iCCCount && iFacePoint >= iLowest)
                {
                    StoreLanes(pCC[iFacePoint],
                               bQuads ? (P[0] + P[1] + P[2] + P[3]) * 0.25f : (P[0] + P[1] + P[2]) * 0.33333334f);
                    if (pNotes)
                        pNotes[iFacePoint] = 1;
                }
#pragma GCC unroll 4
                for (unsigned k = 0; k < b; ++k)
                {
                    const uint32_t e = EdgePoint(bQuads, pChild, k);
                    const uint32_t n = aAdjacency[k];
                    const bool bBorder = LevelChildren::IsBorder(n);
                    if (!bBorder && n < iSlotCount && pAdjacency[n] != b * f + k)
                    {
                        ++rMismatched;
                        continue;
                    }
                    const uint32_t g = n / b, s = n % b;
                    // The serial pass visits the later side second and halves there; a side
                    // across nothing in range, or across itself, is visited once.
                    const bool bSecond = !bBorder && (g < f || (g == f && s < k));
                    const bool bPaired = !bBorder && !bSecond && g < iFaceCount && !(g == f && s == k);
                    // Both sides in this piece: the visits are the serial pass's, in its order.
                    // Otherwise the first side adds both sums and the second leaves the point.
                    const bool bHere = bSecond ? g >= iBegin : g < iEnd;
                    if ((bSecond ? bHere : bPaired && !bHere) &&
                        EdgePoint(bQuads, cTarget.m_pChildCorners + iChildStride * g, s) != e)
                    {
                        ++rMismatched;
                        continue;
                    }
                    if (e >= iCCCount)
                    {
                        ++rSkipped;
                        ++rUnlisted;
                        continue;
                    }
                    if (e < iLowest)
                    {
                        ++rUnlisted;
                        continue;
                    }
                    if (bSecond)
                    {
                        if (bHere)
                            StoreLanes(pCC[e], (ToLanes(pCC[e]) + SideSum(bQuads, P, k)) * 0.5f);
                        continue;
                    }
                    if (iRun == 0)
                        iRunFirst = e;
                    rUnlisted += e != iRunFirst + iRun;
                    ++iRun;
                    if (pNotes)
                        pNotes[e] = 1;
                    if (bBorder)
                    {
                        StoreLanes(pCC[e], SideStart(bQuads, P, k) * 0.5f + SideEnd(bQuads, P, k) * 0.5f);
                        continue;
                    }
                    const Lanes cSum = SideSum(bQuads, P, k);
                    if (!bPaired || bHere)
                    {
                        StoreLanes(pCC[e], cSum);
                        continue;
                    }
                    Lanes Q[4];
                    uint32_t aOther[4];
                    LoadFace<B>(cBelow, g, fAdjacency, Q, aOther);
                    StoreLanes(pCC[e], (cSum + SideSum(bQuads, Q, s)) * 0.5f);
                }
            }
            aRuns[2 * std::size_t(p)] = iRunFirst;
            aRuns[2 * std::size_t(p) + 1] = iRun;
        };
#pragma omp parallel num_threads(iThreads)
        {
            if (pNotes)
            {
#pragma omp for schedule(dynamic, 65536)
                for (int64_t i = 0; i < iCCCountSigned; ++i)
                    pNotes[i] = 0;
            }
            else if (!pWritten)
            {
#pragma omp for schedule(dynamic, 16384)
                for (int64_t i = 0; i < iCCCountSigned; ++i)
                    pCC[i] = Vector();
            }

            // A run without notes goes on to the vertex points as soon as no piece is left: it
            // is kept only on a level numbered as made, where face and edge points lie past the
            // vertex points.
            if (bTryUnnoted)
            {
#pragma omp for schedule(dynamic, 1) reduction(+ : iSkipped, iMismatched, iRenumbered, iUnlisted) nowait
                for (int p = 0; p < iPieces; ++p)
                    FacePiece(p, iSkipped, iMismatched, iRenumbered, iUnlisted);
            }
            else
            {
#pragma omp for schedule(dynamic, 1) reduction(+ : iSkipped, iMismatched, iRenumbered, iUnlisted)
                for (int p = 0; p < iPieces; ++p)
                    FacePiece(p, iSkipped, iMismatched, iRenumbered, iUnlisted);
            }

            // With notes, after the barrier every thread sees the whole counts.
            if (bTryUnnoted || iMismatched == 0)
            {
                const bool bOwnNumbers = bTryUnnoted || iRenumbered == 0;
                // Each thread's buffers are made by the thread, once it has no piece left.
                BucketValues cValues;
                bool bBuffers = true;
                try
                {
                    cValues.m_aConversion.resize(iBucketVertices);
                    cValues.m_aSums.resize(4 * iBucketVertices);
                    cValues.m_aOriginals.resize(iBucketVertices);
                    cValues.m_aFaces.resize(iBucketVertices);
                }
                catch (const std::bad_alloc &)
                {
                    bBuffers = false;
                }
                uint32_t *pConversion = cValues.m_aConversion.data();
                float *pSums = cValues.m_aSums.data();
                Vector *pOriginals = cValues.m_aOriginals.data();
                uint16_t *pFaces = cValues.m_aFaces.data();
#pragma omp for schedule(dynamic, 1) reduction(+ : iStray, iVertexPoints, iNoBuffers) nowait
                for (int iBucket = 0; iBucket < iBuckets; ++iBucket)
                {
                    if (!bBuffers)
                    {
                        ++iNoBuffers;
                        continue;
                    }
                    const unsigned r = unsigned(iBucket);
                    const uint32_t iFirst = cBuckets.FirstVertex(r), iCount = cBuckets.EndVertex(r) - iFirst;
                    // A vertex's number and sums are valid once a corner named it (its face count
                    // is then above zero): only the counts are cleared.
                    std::fill(pFaces, pFaces + iCount, uint16_t(0));
                    // One walk over the bucket's corners numbers its vertices on this level (the
                    // last face to name one wins; not read when every vertex keeps its number)
                    // and adds each corner's share; a vertex whose number falls outside this
                    // level gets no point after the walk, whatever its sums hold. A corner whose
                    // vertex lies outside the bucket's range: the grouping is not that of these
                    // corners; the bucket writes nothing. A face's corners in one bucket follow
                    // each other: its positions and sides are loaded once for them.
                    bool bStray = false;
                    Lanes P[4];
                    uint32_t aAdjacency[4];
                    uint32_t iLoaded = LevelChildren::s_iNone;
                    bool bInterior = false;
                    const uint32_t *pEndCorner = cBuckets.End(r);
                    const auto Load = [&](uint32_t f) {
                        LoadFace<B>(cBelow, f, fAdjacency, P, aAdjacency);
                        iLoaded = f;
                        uint32_t iSides = 0;
                        for (unsigned k = 0; k < b; ++k)
                            iSides |= aAdjacency[k];
                        bInterior = !LevelChildren::IsBorder(iSides);
                    };
                    // Corner m of the loaded face f, its vertex at i in the bucket. A face
                    // with no border side adds no border terms.
                    const auto Add = [&](uint32_t f, unsigned m, uint32_t i) {
                        if (!bOwnNumbers)
                            pConversion[i] = cTarget.m_pChildCorners[iChildStride * f + pSlot[m]];
                        float *pSum = pSums + std::size_t(4) * i;
                        StoreLanes(pSum, (pFaces[i] == 0 ? Lanes{} : LoadLanes(pSum)) + CornerSumOf<B>(P, m));
                        if (bInterior)
                            pFaces[i] = CountUp(pFaces[i]);
                        else
                            AddBorderTerms(bQuads, P, aAdjacency, m, i, pOriginals, pFaces);
                    };
                    for (const uint32_t *p = cBuckets.Begin(r); p != pEndCorner;)
                    {
                        // Most faces have all their corners in one bucket, one after the
                        // other: their corners are taken in one go.
                        const uint32_t c = *p;
                        if (c % b == 0 && pEndCorner - p >= std::ptrdiff_t(b) && p[b - 1] == c + (b - 1))
                        {
                            uint32_t aAt[4];
                            bool bInside = true;
#pragma GCC unroll 4
                            for (unsigned m = 0; m < b; ++m)
                            {
                                aAt[m] = cBelow.m_pCorners[c + m] - iFirst;
                                bInside &= aAt[m] < iCount;
                            }
                            if (!bInside)
                            {
                                bStray = true;
                                break;
                            }
                            Load(c / b);
#pragma GCC unroll 4
                            for (unsigned m = 0; m < b; ++m)
                                Add(c / b, m, aAt[m]);
                            p += b;
                            continue;
                        }
                        const uint32_t i = cBelow.m_pCorners[c] - iFirst;
                        if (i >= iCount)
                        {
                            bStray = true;
                            break;
                        }
                        if (c / b != iLoaded)
                            Load(c / b);
                        Add(c / b, c % b, i);
                        ++p;
                    }
                    if (bStray)
                    {
                        ++iStray;
                        continue;
                    }
                    for (uint32_t i = 0; i < iCount; ++i)
                    {
                        const uint32_t n = bOwnNumbers ? iFirst + i : pConversion[i];
                        Vector Q;
                        if (pFaces[i] != 0 && n < iCCCount &&
                            VertexPoint(bQuads, cBelow.m_cPositions[iFirst + i], ToVector(LoadLanes(pSums + std::size_t(4) * i)),
                                        pOriginals[i], pFaces[i], Q))
                        {
                            pCC[n] = Q;
                            ++iVertexPoints;
                            if (pNotes)
                                pNotes[n] = 1;
                        }
                    }
                }
                // With notes, the positions no rule wrote are cleared once every vertex point is
                // there; the end of the region waits for the clearing.
                if (pNotes)
                {
#pragma omp barrier
#pragma omp for schedule(dynamic, 1) nowait
                    for (int64_t iChunk = 0; iChunk < iClearChunks; ++iChunk)
                        ClearUnwritten(pCC, pNotes, std::size_t(iChunk) * s_iClearChunk,
                                       std::min(std::size_t(iCCCount), std::size_t(iChunk + 1) * s_iClearChunk));
                }
            }
        }
        if (!bTryUnnoted || iMismatched != 0 || iStray != 0 || iNoBuffers != 0)
            break;
        // Every position written: the vertex points (each vertex below keeps its number), the
        // face points, and the edge points, the pieces' runs of them one after the other.
        uint64_t iNext = iFirstEdgePoint;
        for (std::size_t p = 0; p < std::size_t(iPieces) && iUnlisted == 0; ++p)
        {
            iUnlisted += aRuns[2 * p + 1] != 0 && aRuns[2 * p] != iNext;
            iNext += aRuns[2 * p + 1];
        }
        if (iRenumbered == 0 && iUnlisted == 0 && uint64_t(iVertexPoints) == iVertexCount && iNext == iCCCount)
            break;
    }
    outSerial = iMismatched != 0 || iNoBuffers != 0;
    outRegroup = iStray != 0;
    return unsigned(iSkipped);
}


void CatmullClarkRules::QuadTriangleLinear(const Below &cBelow, const Target &cTarget)
{
    const unsigned b = cBelow.m_iSides;
    const bool bQuads = b == 4;
    // Child c holds parent corner [0, 1, 3, 2][c] (quads) or c (triangles) at this corner
    // of its own; the face point sits two corners on, the edge point of the side from that
    // parent corner to the next one corner on.
    static constexpr unsigned s_aQuadCorner[4] = {0, 1, 3, 2};
    static constexpr unsigned s_aTriangleChildCorner[3] = {0, 1, 3};
    Vector *pCC = cTarget.m_pCC;
    const uint32_t iCCCount = cTarget.m_iCCCount;
    for (unsigned f = 0; f < cBelow.m_iFaceCount; ++f)
    {
        const uint32_t *pCorner = cBelow.m_pCorners + size_t(b) * f;
        uint32_t iFacePoint = LevelChildren::s_iNone;
        for (unsigned c = 0; c < b; ++c)
        {
            const unsigned k = bQuads ? s_aQuadCorner[c] : c;
            const unsigned iOwn = bQuads ? k : s_aTriangleChildCorner[c];
            const uint32_t *pChild = cTarget.m_pChildCorners + size_t(4) * (size_t(b) * f + c);
            const Vector &A = cBelow.m_cPositions[pCorner[k]];
            const Vector &B = cBelow.m_cPositions[pCorner[(k + 1) % b]];
            const uint32_t iCorner = pChild[iOwn], iEdge = pChild[(iOwn + 1) % 4];
            iFacePoint = pChild[(iOwn + 2) % 4];
            if (iCorner < iCCCount)
                pCC[iCorner] = A;
            if (iFacePoint < iCCCount)
                pCC[iFacePoint] += A;
            if (iEdge < iCCCount)
                pCC[iEdge] = A * 0.5f + B * 0.5f;
        }
        if (iFacePoint < iCCCount)
            pCC[iFacePoint] *= bQuads ? 0.25f : 0.33333334f;
    }
}

} // namespace kalvex::detail
