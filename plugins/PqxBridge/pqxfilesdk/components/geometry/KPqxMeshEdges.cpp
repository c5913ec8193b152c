// The mesh's edge array: building it from the polygons, finding edges from their control points
// or from polygon corners and back, the edge-end cache, the lookup tables and the connectivity
// tables. Edge items may come from files, so every walk skips an edge whose polygon vertex lies
// outside the polygon vertices.
#include "core/memory/KPqxMemory.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// One corner of a polygon keyed by its unordered pair of control points.
struct MeshEdgeCornerKey
{
    // The upper control point of the pair, counted from the smallest one in use. The lower one is
    // not stored, since the bucket that holds the key already implies it.
    int mHigh;
    // The corner where the side starts. It breaks ties between equal pairs, so the earliest corner
    // comes first.
    int mCorner;
};

/// Frees an owned table block and forgets it.
void MeshEdgesFreeTable(int *&pTable)
{
    // The pointer is taken by reference so that the mesh's own member becomes null, not just a
    // copy of it.
    KPqxMemFree(pTable);
    pTable = nullptr;
}

/// The edge array becomes the marked corners in order (one per unordered pair).
void MeshEdgesStoreFirsts(KPqxArray<int> &pEdges, const unsigned char *pFirst, int pCorners, int pCount)
{
    // With nothing to store, or when the array can't grow, the edge array stays as the caller left
    // it, which is empty after BuildEdges has cleared it.
    if (pCount == 0 || !pEdges.SetCount(pCount))
        return;
    int *lItems = pEdges.GetArray();
    // Edges are numbered by ascending corner: marks 1, 1, 0, 1 give the edge items 0, 1, 3. The
    // test on e keeps the writes within the count that was allocated.
    for (int v = 0, e = 0; v < pCorners && e < pCount; ++v)
        if (pFirst[v])
            lItems[e++] = v;
}

} // namespace

// ----- corner helpers -----

int KPqxMesh::PolygonOfCorner(int pCorner) const
{
    // A binary search that relies on the polygon records being ordered by mFirst. Returns -1 for a
    // corner that no polygon holds.
    const int lCount = mPolygons.GetCount();
    if (pCorner < 0 || lCount == 0)
        return -1;
    const KPqxMeshPolygon *lPolygons = mPolygons.GetArray();
    // The last record starting at or before the corner; an empty record never holds it.
    int lLow = 0;
    int lHigh = lCount;
    // The loop ends with lLow equal to the number of records starting at or before the corner. For
    // records (first 0, size 3), (3, 0) and (3, 4), corner 3 gives lLow 3 and so polygon 2, which
    // steps over the empty record; corner 7 also lands on polygon 2 but fails the size test below.
    while (lLow < lHigh) {
        const int lMid = lLow + (lHigh - lLow) / 2;
        if (lPolygons[lMid].mFirst <= pCorner)
            lLow = lMid + 1;
        else
            lHigh = lMid;
    }
    const int lPolygon = lLow - 1;
    if (lPolygon < 0 || pCorner >= lPolygons[lPolygon].mFirst + lPolygons[lPolygon].mSize)
        return -1;
    return lPolygon;
}

// Steps to the following corner of the same polygon and wraps from the last to the first. For a
// polygon with first corner 4 and size 3, corner 5 leads to 6 and corner 6 back to 4.
int KPqxMesh::NextCorner(int pCorner) const
{
    const int lPolygon = PolygonOfCorner(pCorner);
    if (lPolygon < 0 || pCorner >= mPolygonVertices.GetCount())
        return -1;
    const KPqxMeshPolygon &lRecord = mPolygons[lPolygon];
    const int lNext = pCorner + 1 < lRecord.mFirst + lRecord.mSize ? pCorner + 1 : lRecord.mFirst;
    // A record may claim more corners than there are polygon vertices, so the neighbour is checked
    // as well as the corner itself.
    return lNext < mPolygonVertices.GetCount() ? lNext : -1;
}

void KPqxMesh::DiscardEdgeTables()
{
    ClearEdgeEndCache();
    ClearEdgeLookup();
}

// ----- building -----

void KPqxMesh::BuildEdges()
{
    // Rebuilds the array so that each unordered pair of neighbouring control points appears once,
    // stored as the first corner whose side joins them. Two triangles 0, 1, 2 and 2, 1, 3 have six
    // corners; corner 3 repeats the pair of corner 1, so the edges become corners 0, 1, 2, 4 and
    // 5.
    mEdges.Clear();
    // No array has -1 items, so this marks the corner map as out of date, and GetEdgeIndex then
    // scans the edges instead of using it.
    mEdgeAtCornerCount = -1;
    const int lCorners = std::min(GetPolygonVertexCount(), mPolygonVertices.GetCount());
    if (lCorners == 0)
        return;
    const int *lVertices = mPolygonVertices.GetArray();
    const KPqxMeshPolygon *lPolygons = mPolygons.GetArray();
    const int lPolygonCount = mPolygons.GetCount();

    // Control points may come from files: the buckets span the values the corners name.
    int lMin = lVertices[0];
    int lMax = lVertices[0];
    for (int i = 1; i < lCorners; ++i) {
        lMin = std::min(lMin, lVertices[i]);
        lMax = std::max(lMax, lVertices[i]);
    }
    // The span is computed in 64 bits because it may not fit an int: from -2000000000 to
    // 2000000000 it is 4000000001.
    const int64_t lRange = int64_t(lMax) - int64_t(lMin) + 1;
    // Bucket memory is kept in proportion to the mesh. With 4 corners and 4 control points, a span
    // of up to 9 uses buckets; a wider one goes to the sort, which needs no table over the span.
    if (lRange > int64_t(lCorners) + int64_t(GetControlPointsCount()) + 1)
        return BuildEdgesSorted();

    // Buckets by the lower control point of each corner's pair, corners in order in each.
    const int lBuckets = int(lRange);
    // The counting below starts from zeroed slots, and the extra slot at the end takes the count
    // of the last bucket.
    int *lOffsets = static_cast<int *>(KPqxMemCalloc(size_t(lBuckets) + 1, sizeof(int)));
    auto *lKeys = static_cast<MeshEdgeCornerKey *>(KPqxMemAlloc(size_t(lCorners) * sizeof(MeshEdgeCornerKey)));
    auto *lFirst = static_cast<unsigned char *>(KPqxMemCalloc(size_t(lCorners), 1));
    // When memory runs out the mesh is left with no edges, as the array was cleared at the start.
    if (!lOffsets || !lKeys || !lFirst) {
        KPqxMemFree(lOffsets);
        KPqxMemFree(lKeys);
        KPqxMemFree(lFirst);
        return;
    }
    // Subtracting lMin turns the control points into bucket numbers from 0, even when a file
    // supplied negative ones.
    auto lPair = [&](int v, int w, int &outLow, int &outHigh) {
        const int a = lVertices[v] - lMin;
        const int b = lVertices[w] - lMin;
        outLow = std::min(a, b);
        outHigh = std::max(a, b);
    };
    for (int p = 0; p < lPolygonCount; ++p) {
        const KPqxMeshPolygon &lRecord = lPolygons[p];
        for (int k = 0; k < lRecord.mSize; ++k) {
            int lLow, lHigh;
            lPair(lRecord.mFirst + k, lRecord.mFirst + (k + 1) % lRecord.mSize, lLow, lHigh);
            // Each count goes one slot past its bucket, so that the running sum below turns the
            // slots into bucket starts.
            ++lOffsets[lLow + 1];
        }
    }
    // Bucket counts 2, 1, 0 are stored as 0, 2, 1, 0 and become the starts 0, 2, 3, 3.
    for (int b = 0; b < lBuckets; ++b)
        lOffsets[b + 1] += lOffsets[b];
    for (int p = 0; p < lPolygonCount; ++p) {
        const KPqxMeshPolygon &lRecord = lPolygons[p];
        for (int k = 0; k < lRecord.mSize; ++k) {
            const int v = lRecord.mFirst + k;
            int lLow, lHigh;
            lPair(v, lRecord.mFirst + (k + 1) % lRecord.mSize, lLow, lHigh);
            // The offsets run one bucket ahead while they are filled, and end where they began.
            lKeys[lOffsets[lLow]++] = MeshEdgeCornerKey{lHigh, v};
        }
    }
    // Within a bucket the first corner of each upper control point is the pair's first occurrence.
    int lEdges = 0;
    for (int b = 0, lBegin = 0; b < lBuckets; ++b) {
        // Filling has moved each offset on to the end of its bucket, so starts 0, 2, 3 are now
        // ends 2, 3, 3. A bucket therefore begins where the one before it ended, which lBegin
        // carries along.
        const int lEnd = lOffsets[b];
        MeshEdgeCornerKey *lRun = lKeys + lBegin;
        const int lSize = lEnd - lBegin;
        if (lSize > 1)
            std::sort(lRun, lRun + lSize, [](const MeshEdgeCornerKey &x, const MeshEdgeCornerKey &y) {
                // Ordering equal pairs by corner is what makes the marked corner the earliest one,
                // and so keeps the result the same as in the sorted variant.
                return x.mHigh != y.mHigh ? x.mHigh < y.mHigh : x.mCorner < y.mCorner;
            });
        for (int i = 0; i < lSize; ++i)
            if (i == 0 || lRun[i].mHigh != lRun[i - 1].mHigh) {
                lFirst[lRun[i].mCorner] = 1;
                ++lEdges;
            }
        lBegin = lEnd;
    }
    MeshEdgesStoreFirsts(mEdges, lFirst, lCorners, lEdges);
    KPqxMemFree(lOffsets);
    KPqxMemFree(lKeys);
    KPqxMemFree(lFirst);
}

// Takes over from BuildEdges, which has already cleared the edge array and made sure there is at
// least one corner; neither is done again here.
void KPqxMesh::BuildEdgesSorted()
{
    // Control points spread far apart: one sort of all corners by their pair does the same.
    const int lCorners = std::min(GetPolygonVertexCount(), mPolygonVertices.GetCount());
    struct Key
    {
        // The lower control point sits in the upper 32 bits and the higher one in the lower 32
        // bits, so one comparison covers both. Points 3 and 5 give 3 * 4294967296 + 5 =
        // 12884901893, whichever way the side runs.
        int64_t mPair;
        int mCorner;
    };
    auto *lKeys = static_cast<Key *>(KPqxMemAlloc(size_t(lCorners) * sizeof(Key)));
    auto *lFirst = static_cast<unsigned char *>(KPqxMemCalloc(size_t(lCorners), 1));
    if (!lKeys || !lFirst) {
        KPqxMemFree(lKeys);
        KPqxMemFree(lFirst);
        return;
    }
    const int *lVertices = mPolygonVertices.GetArray();
    int n = 0;
    for (int p = 0; p < mPolygons.GetCount(); ++p) {
        const KPqxMeshPolygon &lRecord = mPolygons[p];
        for (int k = 0; k < lRecord.mSize; ++k) {
            const int a = lVertices[lRecord.mFirst + k];
            const int b = lVertices[lRecord.mFirst + (k + 1) % lRecord.mSize];
            const int64_t lLow = std::min(a, b);
            const int64_t lHigh = std::max(a, b);
            // The mask removes the sign bits that a negative higher point would otherwise spread
            // over the half that holds the lower point.
            lKeys[n++] = Key{(lLow << 32) | (lHigh & 0xffffffff), lRecord.mFirst + k};
        }
    }
    std::sort(lKeys, lKeys + n, [](const Key &x, const Key &y) {
        return x.mPair != y.mPair ? x.mPair < y.mPair : x.mCorner < y.mCorner;
    });
    int lEdges = 0;
    // After the sort equal pairs are adjacent, so a change of pair marks a new edge, and its first
    // key has the lowest corner.
    for (int i = 0; i < n; ++i)
        if (i == 0 || lKeys[i].mPair != lKeys[i - 1].mPair) {
            lFirst[lKeys[i].mCorner] = 1;
            ++lEdges;
        }
    MeshEdgesStoreFirsts(mEdges, lFirst, lCorners, lEdges);
    KPqxMemFree(lKeys);
    KPqxMemFree(lFirst);
}

// ----- reading edges -----

void KPqxMesh::GetEdgeVertices(int pEdge, int &outStart, int &outEnd) const
{
    // Both ends are set to -1 up front, so every early return reads as an edge without vertices.
    outStart = -1;
    outEnd = -1;
    if (pEdge < 0 || pEdge >= mEdges.GetCount())
        return;
    const int v = mEdges[pEdge];
    if (v < 0 || v >= mPolygonVertices.GetCount())
        return;
    // The cache holds an entry only for the last corner of a polygon, where the side wraps round.
    // At other corners it reads -1, and NextCorner finds the end with its polygon search.
    if (mEdgeEndCacheBuilt && v < mEdgeEndCache.GetCount() && mEdgeEndCache[v] != -1) {
        outStart = mPolygonVertices[v];
        outEnd = mEdgeEndCache[v];
        return;
    }
    const int lNext = NextCorner(v);
    if (lNext < 0)
        return;
    outStart = mPolygonVertices[v];
    outEnd = mPolygonVertices[lNext];
}

// An edge stores a single corner, so for a side shared by several polygons this names only the
// polygon that owns that corner.
int KPqxMesh::GetPolygonOfEdge(int pEdge) const
{
    if (pEdge < 0 || pEdge >= mEdges.GetCount())
        return -1;
    const int v = mEdges[pEdge];
    if (v >= mPolygonVertices.GetCount())
        return -1;
    return PolygonOfCorner(v);
}

// Needs the lookup tables and a pStart within the control points, both of which GetEdgeIndex
// checks first. outReversed is written only when an edge is found.
int KPqxMesh::FindEdgeWithLookup(int pStart, int pEnd, bool &outReversed, int pEdgeCount) const
{
    // Every corner at start whose neighbour names end is a side between the two; the edge of
    // the side is the one stored at either of its corners, and the lowest such edge wins.
    int lBest = -1;
    const int *lCorners = mEdgeAtCorner.GetArray();
    const int lCornerCount = mEdgeAtCorner.GetCount();
    auto lConsider = [&](int pCorner, bool pReversed) {
        if (pCorner < 0 || pCorner >= lCornerCount)
            return;
        const int e = lCorners[pCorner];
        // Edges at or past pEdgeCount are treated as absent. Keeping the lowest index gives the
        // same edge that the ascending scan in GetEdgeIndex would meet first.
        if (e < 0 || e >= pEdgeCount || (lBest >= 0 && e >= lBest))
            return;
        lBest = e;
        outReversed = pReversed;
    };
    // The offsets of pStart and pStart + 1 bound its entries, each a polygon and a position in it,
    // so only corners naming pStart are visited.
    for (int i = mEdgeLookupOffsets[pStart]; i < mEdgeLookupOffsets[pStart + 1]; ++i) {
        const KPqxMeshPolygon &lRecord = mPolygons[mEdgeLookupPairs[2 * i]];
        const int v = lRecord.mFirst + mEdgeLookupPairs[2 * i + 1];
        const int lNext = v + 1 < lRecord.mFirst + lRecord.mSize ? v + 1 : lRecord.mFirst;
        const int lPrevious = v > lRecord.mFirst ? v - 1 : lRecord.mFirst + lRecord.mSize - 1;
        // The side v -> next runs start to end; the side previous -> v runs end to start (a
        // side from a point to itself counts as running start to end).
        if (mPolygonVertices[lNext] == pEnd)
            lConsider(v, false);
        // This is a separate test, not an else, because one corner can have pEnd on both sides. In
        // a polygon of two corners the next and the previous corner are the same.
        if (mPolygonVertices[lPrevious] == pEnd)
            lConsider(lPrevious, pStart != pEnd);
    }
    return lBest;
}

// Finds the edge between two control points in either direction and reports in outReversed whether
// it is stored from pEnd to pStart. A negative pEdgeCount searches all edges, a smaller count only
// the first ones, and a count above the number of edges returns -1.
int KPqxMesh::GetEdgeIndex(int pStart, int pEnd, bool &outReversed, int pEdgeCount) const
{
    outReversed = false;
    const int lPoints = GetControlPointsCount();
    const int lEdgeCount = mEdges.GetCount();
    if (pEdgeCount > lEdgeCount || pStart < 0 || pEnd < 0 || pStart >= lPoints || pEnd >= lPoints)
        return -1;
    const int lLimit = pEdgeCount < 0 ? lEdgeCount : pEdgeCount;
    // The tables are used only while the corner map was made for the present number of edges;
    // otherwise the scan below answers from the edge array itself.
    if (mEdgeLookupBuilt && mEdgeAtCornerCount == lEdgeCount)
        return FindEdgeWithLookup(pStart, pEnd, outReversed, lLimit);
    const int *lVertices = mPolygonVertices.GetArray();
    const int lCorners = mPolygonVertices.GetCount();
    for (int e = 0; e < lLimit; ++e) {
        const int v = mEdges[e];
        // Edges that start at neither point are dropped before NextCorner, which costs a binary
        // search for each call.
        if (v < 0 || v >= lCorners || (lVertices[v] != pStart && lVertices[v] != pEnd))
            continue;
        const int lNext = NextCorner(v);
        if (lNext < 0)
            continue;
        const int a = lVertices[v];
        const int b = lVertices[lNext];
        // The forward direction is tested first, so an edge from a point to itself counts as not
        // reversed, just as in the lookup.
        if (a == pStart && b == pEnd) {
            outReversed = false;
            return e;
        }
        if (a == pEnd && b == pStart) {
            outReversed = true;
            return e;
        }
    }
    return -1;
}

// The search goes by the side's two control points and not by its corner, so it also finds an edge
// that is stored at a neighbouring polygon's corner.
int KPqxMesh::GetEdgeIndexForPolygon(int pPolygon, int pPosition) const
{
    if (!IsPolygon(pPolygon))
        return -1;
    const KPqxMeshPolygon &lRecord = mPolygons[pPolygon];
    if (pPosition < 0 || pPosition >= lRecord.mSize || lRecord.mFirst + lRecord.mSize > mPolygonVertices.GetCount())
        return -1;
    // The remainder closes the polygon: position 3 of a quad pairs its last corner with its first.
    const int lStart = mPolygonVertices[lRecord.mFirst + pPosition];
    const int lEnd = mPolygonVertices[lRecord.mFirst + (pPosition + 1) % lRecord.mSize];
    bool lReversed = false;
    return GetEdgeIndex(lStart, lEnd, lReversed, -1);
}

// ----- writing edges -----

int KPqxMesh::SetEdge(int pEdge, int pStart, int pEnd, bool pCheckExisting, int pExistingEdgeCount)
{
    const int lPoints = GetControlPointsCount();
    if (pStart < 0 || pEnd < 0 || pStart >= lPoints || pEnd >= lPoints || pEdge < 0 || pEdge >= mEdges.GetCount())
        return -1;
    if (pCheckExisting) {
        bool lReversed = false;
        const bool lExists = mEdgeLookupBuilt ? (mEdgeLookupEnds[pStart] == pEnd || mEdgeLookupEnds[pEnd] == pStart)
                                              : GetEdgeIndex(pStart, pEnd, lReversed, pExistingEdgeCount) >= 0;
        if (lExists)
            return -2;
    }
    const int *lVertices = mPolygonVertices.GetArray();
    int lCorner = -1;
    if (mEdgeLookupBuilt) {
        for (int i = mEdgeLookupOffsets[pStart]; i < mEdgeLookupOffsets[pStart + 1] && lCorner < 0; ++i) {
            const KPqxMeshPolygon &lRecord = mPolygons[mEdgeLookupPairs[2 * i]];
            const int v = lRecord.mFirst + mEdgeLookupPairs[2 * i + 1];
            const int lPrevious = v > lRecord.mFirst ? v - 1 : lRecord.mFirst + lRecord.mSize - 1;
            const int lNext = v + 1 < lRecord.mFirst + lRecord.mSize ? v + 1 : lRecord.mFirst;
            // Whichever way the caller names the points, the stored corner is the one where the
            // side starts, and the ends table records the same direction. If a triangle at corners
            // 0 to 2 names points 5, 8, 9, asking for 8 to 5 meets corner 1, stores corner 0 and
            // notes 8 as the end of point 5.
            if (lVertices[lPrevious] == pEnd) {
                lCorner = lPrevious;
                mEdgeLookupEnds[pEnd] = pStart;
            } else if (lVertices[lNext] == pEnd) {
                lCorner = v;
                mEdgeLookupEnds[pStart] = pEnd;
            }
        }
    } else {
        // Without the tables all polygons are walked in order, and the first side with this pair
        // in either direction supplies the corner.
        for (int p = 0; p < mPolygons.GetCount() && lCorner < 0; ++p) {
            const KPqxMeshPolygon &lRecord = mPolygons[p];
            for (int k = 0; k < lRecord.mSize; ++k) {
                const int v = lRecord.mFirst + k;
                const int a = lVertices[v];
                const int b = lVertices[lRecord.mFirst + (k + 1) % lRecord.mSize];
                if ((a == pStart && b == pEnd) || (a == pEnd && b == pStart)) {
                    lCorner = v;
                    break;
                }
            }
        }
    }
    if (lCorner < 0)
        return -1;
    const int lOld = mEdges[pEdge];
    mEdges[pEdge] = lCorner;
    // The corner map is kept up only while it matches the edge count. The old corner gives up its
    // entry if it names this edge, and the new corner keeps the lowest edge index, which
    // FindEdgeWithLookup relies on.
    if (mEdgeAtCornerCount == mEdges.GetCount()) {
        if (lOld >= 0 && lOld < mEdgeAtCorner.GetCount() && mEdgeAtCorner[lOld] == pEdge)
            mEdgeAtCorner[lOld] = -1;
        if (mEdgeAtCorner[lCorner] < 0 || mEdgeAtCorner[lCorner] > pEdge)
            mEdgeAtCorner[lCorner] = pEdge;
    }
    return pEdge;
}

// Stores exactly the corner asked for, where SetEdge takes the first matching side it finds. It
// refuses a side whose control points already have an edge, even if that edge is pEdge itself.
bool KPqxMesh::SetEdgeForPolygon(int pEdge, int pPolygon, int pPosition)
{
    if (pEdge < 0 || pEdge >= mEdges.GetCount() || !IsPolygon(pPolygon))
        return false;
    const KPqxMeshPolygon &lRecord = mPolygons[pPolygon];
    if (pPosition < 0 || pPosition >= lRecord.mSize || GetEdgeIndexForPolygon(pPolygon, pPosition) >= 0)
        return false;
    const int lCorner = lRecord.mFirst + pPosition;
    mEdges[pEdge] = lCorner;
    if (mEdgeAtCornerCount == mEdges.GetCount() && (mEdgeAtCorner[lCorner] < 0 || mEdgeAtCorner[lCorner] > pEdge))
        mEdgeAtCorner[lCorner] = pEdge;
    if (mEdgeLookupBuilt) {
        const int lNext = lRecord.mFirst + (pPosition + 1) % lRecord.mSize;
        const int a = mPolygonVertices[lCorner];
        // The ends table has one slot per control point, so a corner naming a point the mesh lacks
        // must not reach it.
        if (a >= 0 && a < GetControlPointsCount())
            mEdgeLookupEnds[a] = mPolygonVertices[lNext];
    }
    return true;
}

// Grows the array by a placeholder and lets SetEdge find the corner. Returns the new edge's index,
// or -1 if pCheckExisting finds the pair or the array can't grow, or if SetEdge rejects the points
// or finds no side.
int KPqxMesh::AddEdge(int pStart, int pEnd, bool pCheckExisting)
{
    bool lReversed = false;
    if (pCheckExisting && GetEdgeIndex(pStart, pEnd, lReversed, -1) >= 0)
        return -1;
    const int lCount = mEdges.GetCount();
    const bool lTracked = mEdgeAtCornerCount == lCount;
    if (mEdges.Add(-1) < 0)
        return -1;
    // The corner map follows the one appended edge.
    if (lTracked)
        mEdgeAtCornerCount = lCount + 1;
    // The tracked count has to be raised before this call, because SetEdge updates the corner map
    // only when that count equals the array's. The existence check has been made above where
    // wanted, so it is switched off here.
    const int lResult = SetEdge(lCount, pStart, pEnd, false, -1);
    if (lResult < 0) {
        // A failed edge must leave no trace: the placeholder goes, and the tracked count returns
        // to its old value so the corner map still counts as current.
        mEdges.Truncate(lCount);
        if (lTracked)
            mEdgeAtCornerCount = lCount;
    }
    return lResult;
}

// Passes on only the side's control points, so if several polygons share the side the new edge may
// be stored at another polygon's corner.
int KPqxMesh::AddEdgeForPolygon(int pPolygon, int pPosition)
{
    if (!IsPolygon(pPolygon))
        return -1;
    const KPqxMeshPolygon &lRecord = mPolygons[pPolygon];
    if (pPosition < 0 || pPosition >= lRecord.mSize || lRecord.mFirst + lRecord.mSize > mPolygonVertices.GetCount() ||
        GetEdgeIndexForPolygon(pPolygon, pPosition) >= 0)
        return -1;
    return AddEdge(mPolygonVertices[lRecord.mFirst + pPosition],
                   mPolygonVertices[lRecord.mFirst + (pPosition + 1) % lRecord.mSize], false);
}

// Expects edge indices in strictly ascending order and returns how many were removed. An empty
// list, or a mesh without layers, gives -1.
int KPqxMesh::RemoveEdges(const KPqxArray<int> &pEdges)
{
    const int lCount = pEdges.GetCount();
    if (lCount == 0 || GetLayerCount() == 0)
        return -1;
    // The whole list is checked before anything changes, so a bad entry leaves the mesh as it was.
    // Strict order also rules out duplicates and lets the pass below follow the list with one
    // cursor.
    for (int i = 0; i < lCount; ++i)
        if (pEdges[i] < 0 || pEdges[i] >= mEdges.GetCount() || (i > 0 && pEdges[i] <= pEdges[i - 1]))
            return -1;
    // One pass keeps the edges that are not listed, in order.
    int *lItems = mEdges.GetArray();
    int lKept = 0;
    for (int e = 0, i = 0; e < mEdges.GetCount(); ++e) {
        if (i < lCount && pEdges[i] == e) {
            ++i;
            continue;
        }
        // The later edges move down. Removing 1 and 3 from five edges leaves the old edges 0, 2
        // and 4 as 0, 1 and 2.
        lItems[lKept++] = lItems[e];
    }
    mEdges.Truncate(lKept);
    // The remaining edges have new numbers, so the corner map no longer applies.
    mEdgeAtCornerCount = -1;
    for (int l = 0; l < GetLayerCount(); ++l) {
        const KPqxLayer *lLayer = GetLayer(l);
        for (int lType : {KPqxLayerElement::eSMOOTHING, KPqxLayerElement::eUSER_DATA, KPqxLayerElement::eVISIBILITY,
                          KPqxLayerElement::eEDGE_CREASE}) {
            KPqxLayerElement *lElement = lLayer->GetLayerElementOfType(lType);
            // Items mapped by edge are addressed by the edge numbers that have just shifted, so
            // these elements are given the same list. Elements with another mapping do not depend
            // on edge numbers and are left alone.
            if (lElement && lElement->GetMappingMode() == KPqxLayerElement::eBY_EDGE)
                RemoveElementItems(lElement, -1, 0, 0, pEdges);
        }
    }
    return lCount;
}

// ----- caches and tables -----

void KPqxMesh::BuildEdgeEndCache()
{
    if (mEdgeEndCacheBuilt)
        return;
    const int lCorners = mPolygonVertices.GetCount();
    // A mesh without corners is not a failure: the cache is then empty but still counts as built.
    if (!mEdgeEndCache.SetCount(lCorners) && lCorners > 0)
        return;
    int *lCache = mEdgeEndCache.GetArray();
    for (int i = 0; i < lCorners; ++i)
        lCache[i] = -1;
    for (int p = 0; p < mPolygons.GetCount(); ++p) {
        const KPqxMeshPolygon &lRecord = mPolygons[p];
        // An empty polygon has no last vertex.
        if (lRecord.mSize <= 0 || lRecord.mFirst + lRecord.mSize > lCorners)
            continue;
        lCache[lRecord.mFirst + lRecord.mSize - 1] = mPolygonVertices[lRecord.mFirst];
    }
    mEdgeEndCacheBuilt = true;
}

void KPqxMesh::ClearEdgeEndCache()
{
    if (!mEdgeEndCacheBuilt)
        return;
    mEdgeEndCache.Clear();
    mEdgeEndCacheBuilt = false;
}

// Also serves to clean up after a build that failed halfway, so it runs whether or not the tables
// were completed.
void KPqxMesh::ClearEdgeLookup()
{
    // The loop goes over the addresses of the members, so each table pointer in the mesh itself
    // ends up null.
    for (int **lTable : {&mEdgeLookupPairs, &mEdgeLookupOffsets, &mEdgeLookupCounts, &mEdgeLookupEnds})
        MeshEdgesFreeTable(*lTable);
    mEdgeAtCorner.Clear();
    mEdgeAtCornerCount = -1;
    mEdgeLookupBuilt = false;
}

// Groups the corners by the control point they name, so an edge search visits one point's corners
// instead of all polygons. If memory runs out, everything is dropped and mEdgeLookupBuilt stays
// false, which sends GetEdgeIndex and SetEdge to their plain scans.
void KPqxMesh::BuildEdgeLookup()
{
    if (mEdgeLookupBuilt)
        return;
    ClearEdgeLookup();
    const int n = GetControlPointsCount();
    const int lCorners = std::min(GetPolygonVertexCount(), mPolygonVertices.GetCount());
    // The sizes are at least one item, so an empty mesh does not ask for a block of zero bytes,
    // whose null result would look like a failure.
    mEdgeLookupPairs = static_cast<int *>(KPqxMemAlloc(size_t(std::max(lCorners, 1)) * 2 * sizeof(int)));
    mEdgeLookupOffsets = static_cast<int *>(KPqxMemCalloc(size_t(n) + 1, sizeof(int)));
    mEdgeLookupCounts = static_cast<int *>(KPqxMemCalloc(size_t(std::max(n, 1)), sizeof(int)));
    mEdgeLookupEnds = static_cast<int *>(KPqxMemAlloc(size_t(std::max(n, 1)) * sizeof(int)));
    const bool lCornerMap = mEdgeAtCorner.SetCount(lCorners) != nullptr || lCorners == 0;
    if (!mEdgeLookupPairs || !mEdgeLookupOffsets || !mEdgeLookupCounts || !mEdgeLookupEnds || !lCornerMap) {
        ClearEdgeLookup();
        return;
    }
    const int *lVertices = mPolygonVertices.GetArray();
    const KPqxMeshPolygon *lPolygons = mPolygons.GetArray();
    // Corners naming a control point the mesh does not have are left out of the tables.
    for (int i = 0; i < lCorners; ++i)
        if (lVertices[i] >= 0 && lVertices[i] < n)
            ++mEdgeLookupCounts[lVertices[i]];
    // Counts 2, 0, 3 give the offsets 0, 2, 2, 5; a point that no corner names gets an empty
    // range.
    for (int c = 0; c < n; ++c)
        mEdgeLookupOffsets[c + 1] = mEdgeLookupOffsets[c] + mEdgeLookupCounts[c];
    // The ends table serves as the fill counters first.
    std::memset(mEdgeLookupEnds, 0, size_t(n) * sizeof(int));
    for (int p = 0; p < mPolygons.GetCount(); ++p)
        for (int k = 0; k < lPolygons[p].mSize; ++k) {
            const int c = lVertices[lPolygons[p].mFirst + k];
            if (c < 0 || c >= n)
                continue;
            // Each entry takes two ints, the polygon and the position in it. Since polygons are
            // walked in order, every point's entries are ordered by polygon and then by position.
            int *lSlot = mEdgeLookupPairs + 2 * (mEdgeLookupOffsets[c] + mEdgeLookupEnds[c]++);
            lSlot[0] = p;
            lSlot[1] = k;
        }
    // With the filling done the table takes on its real meaning, the end of an edge starting at
    // each point, where -1 means none.
    for (int c = 0; c < n; ++c)
        mEdgeLookupEnds[c] = -1;
    int *lAtCorner = mEdgeAtCorner.GetArray();
    for (int i = 0; i < lCorners; ++i)
        lAtCorner[i] = -1;
    // The end cache only speeds up the loop over the edges. It is dropped again afterwards, even
    // if it had been built before this call.
    BuildEdgeEndCache();
    for (int e = 0; e < mEdges.GetCount(); ++e) {
        int lStart, lEnd;
        GetEdgeVertices(e, lStart, lEnd);
        if (lStart < 0 || lStart >= n)
            continue;
        // Where several edges start at one point, the last one stays in the ends table, while the
        // corner map keeps the first edge of each corner.
        mEdgeLookupEnds[lStart] = lEnd;
        const int v = mEdges[e];
        if (lAtCorner[v] < 0)
            lAtCorner[v] = e;
    }
    ClearEdgeEndCache();
    mEdgeAtCornerCount = mEdges.GetCount();
    mEdgeLookupBuilt = true;
}

// Fills two tables in which the offsets at i and i + 1 bound the items of entry i: the polygons
// along each edge and the edges of each polygon. The lookup it works with is cleared on every way
// out, including one that existed before the call.
void KPqxMesh::ComputeEdgeConnectivity(KPqxMeshIndexTable &outPolygonsOfEdges, KPqxMeshIndexTable &outEdgesOfPolygons)
{
    BuildEdgeLookup();
    const int lPolygonCount = mPolygons.GetCount();
    const int lEdgeCount = mEdges.GetCount();
    const int lCorners = mPolygonVertices.GetCount();
    const int n = GetControlPointsCount();
    outEdgesOfPolygons.mItems.Clear();
    outEdgesOfPolygons.mOffsets.Clear();
    outPolygonsOfEdges.mItems.Clear();
    outPolygonsOfEdges.mOffsets.Clear();
    if (!outEdgesOfPolygons.mOffsets.SetCount(lPolygonCount + 1) || !outPolygonsOfEdges.mOffsets.SetCount(lEdgeCount + 1) ||
        (lCorners > 0 && !outEdgesOfPolygons.mItems.SetCount(lCorners))) {
        ClearEdgeLookup();
        return;
    }
    int *lPolygonOffsets = outEdgesOfPolygons.mOffsets.GetArray();
    // Each polygon is given as many slots as it has corners, one for each side.
    for (int p = 0; p < lPolygonCount; ++p)
        lPolygonOffsets[p + 1] = lPolygonOffsets[p] + mPolygons[p].mSize;
    // How many slots of each polygon's list are taken, bounded by its size.
    KPqxArray<int> lFilled;
    if (lPolygonCount > 0 && !lFilled.SetCount(lPolygonCount)) {
        ClearEdgeLookup();
        return;
    }
    KPqxArray<int> &lItems = outPolygonsOfEdges.mItems;
    // Three polygons per edge is only a first size and the array grows when needed. It is not
    // trimmed at the end, so the offsets tell which items are in use, not the item count.
    lItems.SetCount(lEdgeCount > 0 ? 3 * lEdgeCount : 0);
    int lWritten = 0;
    const int *lVertices = mPolygonVertices.GetArray();
    int *lPolygonOffsetsOfEdges = outPolygonsOfEdges.mOffsets.GetArray();
    for (int l = 0; l < lEdgeCount; ++l) {
        int s, t;
        GetEdgeVertices(l, s, t);
        // If the lookup could not be built, or an edge has no valid start, its list simply stays
        // empty.
        if (mEdgeLookupBuilt && s >= 0 && s < n) {
            for (int i = mEdgeLookupOffsets[s]; i < mEdgeLookupOffsets[s + 1]; ++i) {
                const int d = mEdgeLookupPairs[2 * i];
                const KPqxMeshPolygon &lRecord = mPolygons[d];
                const int v = lRecord.mFirst + mEdgeLookupPairs[2 * i + 1];
                const int lNext = lVertices[v + 1 < lRecord.mFirst + lRecord.mSize ? v + 1 : lRecord.mFirst];
                const int lPrevious = lVertices[v > lRecord.mFirst ? v - 1 : lRecord.mFirst + lRecord.mSize - 1];
                // A polygon counts if either neighbour of the start corner is the edge's other
                // end. In triangles 0, 1, 2 and 2, 1, 3, the edge from 1 to 2 finds 2 after point
                // 1 in the first and before it in the second, so its list is 0, 1.
                if (lNext != t && lPrevious != t)
                    continue;
                if (lWritten == lItems.GetCount() && !lItems.SetCount(lItems.GetCount() * 2 + 3))
                    break;
                lItems[lWritten++] = d;
                // The limit keeps a polygon's edges within its own slots when more edges match it
                // than it has sides; without it they would run into the next polygon's range.
                if (lFilled[d] < lRecord.mSize)
                    outEdgesOfPolygons.mItems[lPolygonOffsets[d] + lFilled[d]++] = l;
            }
        }
        // Written for edges without polygons too, so that their range is empty and the next edge
        // starts in the right place.
        lPolygonOffsetsOfEdges[l + 1] = lWritten;
    }
    ClearEdgeLookup();
}

} // namespace pqxsdk_2012_0
