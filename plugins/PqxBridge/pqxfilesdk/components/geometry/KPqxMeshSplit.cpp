// Two rewrites of the mesh's control points: splitting them so that every polygon vertex has a
// point of its own (normals and one UV set then go by control point), and merging coincident
// ones back into their representatives. Skin clusters and blend-shape targets follow both.
#include "core/memory/KPqxMemory.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"

#include <algorithm>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// The first skin of the geometry, or null.
KPqxSkin *MeshSplitFirstSkin(const KPqxGeometry &pGeometry)
{
    return dynamic_cast<KPqxSkin *>(pGeometry.GetDeformer(0, KPqxDeformer::eSkin));
}

/// Calls the visitor for every target shape of every channel of every blend shape.
template <typename Visit>
void MeshSplitForEachTargetShape(const KPqxGeometry &pGeometry, Visit &&pVisit)
{
    // Casts and channel lookups that yield null simply end the inner loops through their
    // conditions, so the visitor gets a real shape each time and needs no null check of its own.
    for (int b = 0; b < pGeometry.GetDeformerCount(KPqxDeformer::eBlendShape); ++b) {
        auto *lBlendShape = dynamic_cast<KPqxBlendShape *>(pGeometry.GetDeformer(b, KPqxDeformer::eBlendShape));
        for (int c = 0; lBlendShape && c < lBlendShape->GetBlendShapeChannelCount(); ++c) {
            KPqxBlendShapeChannel *lChannel = lBlendShape->GetBlendShapeChannel(c);
            for (int s = 0; lChannel && s < lChannel->GetTargetShapeCount(); ++s)
                if (KPqxShape *lShape = lChannel->GetTargetShape(s))
                    pVisit(*lShape);
        }
    }
}

/// A shape's values per control point, kept aside while the shape is re-initialised.
struct MeshSplitShapeValues
{
    // The three arrays are filled independently: a shape without normals or UVs leaves that array
    // empty, and the refill then skips it through its range checks.
    KPqxArray<KPqxVector4> mPoints;
    KPqxArray<KPqxVector4> mNormals;
    KPqxArray<KPqxVector2> mUVs;
    // Tells a shape that had no UV set from one whose set was empty; merging uses it to avoid
    // giving a shape a set it did not have.
    bool mHasUVs = false;
};

void MeshSplitKeepShape(const KPqxShape &pShape, MeshSplitShapeValues &outValues)
{
    const int n = pShape.GetControlPointsCount();
    const KPqxVector4 *lPoints = pShape.GetControlPoints();
    for (int i = 0; i < n; ++i)
        outValues.mPoints.Add(lPoints[i]);
    // Normals and UVs are read from layer 0 in direct-array order, without going through an index
    // array, so item i is taken as the value of control point i.
    const KPqxLayer *lLayer = pShape.GetLayer(0);
    const auto *lNormals = lLayer ? dynamic_cast<KPqxLayerElementNormal *>(lLayer->GetNormals()) : nullptr;
    for (int i = 0; lNormals && i < lNormals->GetDirectArray().GetCount(); ++i)
        outValues.mNormals.Add(lNormals->GetDirectArray().GetAt(i));
    const KPqxLayerElementUV *lUVs = lLayer ? lLayer->GetUVs(KPqxLayerElement::eDIFFUSE_TEXTURES) : nullptr;
    outValues.mHasUVs = lUVs != nullptr;
    for (int i = 0; lUVs && i < lUVs->GetDirectArray().GetCount(); ++i)
        outValues.mUVs.Add(lUVs->GetDirectArray().GetAt(i));
}

/// The shape gets count points and normals and (when asked) a new unnamed diffuse UV set of as
/// many items; point i takes the kept values of point source[i] (where there are any).
void MeshSplitRefillShape(KPqxShape &pShape, const MeshSplitShapeValues &pValues, int pCount, const int *pSource,
                          bool pWithUVs)
{
    // Re-initialising replaces the shape's own arrays, so pValues has to be filled from the shape
    // before this call; nothing is read back from the shape afterwards.
    pShape.InitControlPoints(pCount);
    pShape.InitNormals();
    KPqxLayerElementNormal *lNormals = pShape.GetLayer(0) ? pShape.GetLayer(0)->GetNormals() : nullptr;
    KPqxLayerElementUV *lUVs = nullptr;
    if (pWithUVs && pShape.GetLayer(0)) {
        lUVs = KPqxLayerElementUV::Create(&pShape, "");
        if (lUVs) {
            pShape.GetLayer(0)->SetUVs(lUVs, KPqxLayerElement::eDIFFUSE_TEXTURES);
            lUVs->SetMappingMode(KPqxLayerElement::eBY_VERTICE);
            lUVs->GetDirectArray().SetCount(pCount);
        }
    }
    KPqxVector4 *lPoints = pShape.GetControlPoints();
    for (int i = 0; i < pCount && lPoints; ++i) {
        // pSource is indexed by the new point and holds the old one. With sources 0,1,2,3,2,1 the
        // shape's point 4 takes the kept values of point 2 and point 5 those of point 1. A source
        // beyond a kept array leaves the item as it was initialised.
        const int s = pSource[i];
        if (s >= 0 && s < pValues.mPoints.GetCount())
            lPoints[i] = pValues.mPoints[s];
        if (lNormals && s >= 0 && s < pValues.mNormals.GetCount())
            lNormals->GetDirectArray().SetAt(i, pValues.mNormals[s]);
        if (lUVs && s >= 0 && s < pValues.mUVs.GetCount())
            lUVs->GetDirectArray().SetAt(i, pValues.mUVs[s]);
    }
}

/// Makes an element one direct item per control point of the given values.
template <typename T>
void MeshSplitStoreByPoint(KPqxLayerElementTemplate<T> &pElement, const KPqxArray<T> &pValues, int pMapping)
{
    // The values are written one after another as direct items, so leftover indices must not
    // remain. What one item stands for is set by pMapping: splitting passes one value per control
    // point, merging one per polygon vertex.
    pElement.GetIndexArray().Clear();
    pElement.SetReferenceMode(KPqxLayerElement::eDIRECT);
    pElement.SetMappingMode(pMapping);
    auto &lArray = pElement.GetDirectArray();
    lArray.Clear();
    lArray.SetCount(pValues.GetCount());
    // With no values the element ends up empty but with its modes already changed, and no lock is
    // taken.
    if (pValues.GetCount() == 0)
        return;
    T *lBlock = lArray.GetLocked(KPqxLayerElementArray::eLOCK_WRITE);
    if (!lBlock)
        return;
    for (int i = 0; i < pValues.GetCount(); ++i)
        lBlock[i] = pValues[i];
    lArray.Release(reinterpret_cast<void **>(&lBlock));
}

} // namespace

// Works in two phases. The first gathers new point, normal, UV and edge for each polygon vertex
// while the mesh is still unchanged; the second rewrites skin, points, layer elements, edges and
// shapes from those records. Reads that depend on the old polygon vertices must stay in the first
// phase. pUVType picks the UV set of layer 0 that goes by control point afterwards. Returns false
// for a mesh without control points or when an array cannot be sized.
bool KPqxMesh::SplitPoints(int pUVType)
{
    const int n = GetControlPointsCount();
    if (n == 0)
        return false;
    const int lPolygonCount = mPolygons.GetCount();
    const int lCorners = std::min(GetPolygonVertexCount(), mPolygonVertices.GetCount());
    KPqxLayer *lLayer0 = GetLayer(0);
    auto *lNormals = lLayer0 ? dynamic_cast<KPqxLayerElementNormal *>(lLayer0->GetNormals()) : nullptr;
    KPqxLayerElementUV *lUVs = lLayer0 ? lLayer0->GetUVs(pUVType) : nullptr;
    const bool lNormalsByPolygon = lNormals && lNormals->GetMappingMode() == KPqxLayerElement::eBY_POLYGON;

    // One record per polygon vertex: its new control point, normal, UV and edge.
    KPqxArray<int> lNewPoint, lEdgeOf, lSourceOf;
    KPqxArray<KPqxVector4> lCornerNormals;
    KPqxArray<KPqxVector2> lCornerUVs;
    // One flag per old control point, set once a polygon vertex has claimed it. The walk below
    // depends on the flags starting at zero.
    KPqxArray<unsigned char> lSeen;
    if (lCorners > 0 && (!lNewPoint.SetCount(lCorners) || !lEdgeOf.SetCount(lCorners) ||
                         !lCornerNormals.SetCount(lCorners) || !lCornerUVs.SetCount(lCorners)))
        return false;
    if (!lSeen.SetCount(n))
        return false;
    const bool lHasEdges = mEdges.GetCount() > 0;
    if (lHasEdges)
        BuildEdgeLookup();
    // Numbers for split points start right after the existing ones, so old points keep their index
    // and position.
    int lNext = n;
    // Declared outside the loops on purpose: a corner for which no value can be read repeats the
    // last one that was read, and (0,0,0,1) or (0,0) serves until there is one.
    KPqxVector4 lNormal(0, 0, 0, 1);
    KPqxVector2 lUV(0, 0);
    for (int p = 0; p < lPolygonCount; ++p) {
        const KPqxMeshPolygon &lRecord = mPolygons[p];
        for (int k = 0; k < lRecord.mSize; ++k) {
            const int v = lRecord.mFirst + k;
            const int c = mPolygonVertices[v];
            KPqxVector4 lValue;
            if (lNormals && GetPolygonVertexValue(*lNormals, p, k, lValue))
                lNormal = lValue;
            KPqxVector2 lUVValue;
            if (lUVs && GetPolygonVertexValue(*lUVs, p, k, lUVValue))
                lUV = lUVValue;
            lCornerNormals[v] = lNormal;
            lCornerUVs[v] = lUV;
            lEdgeOf[v] = lHasEdges ? GetEdgeIndexForPolygon(p, k) : -1;
            // The first corner to use a point keeps it and each later one gets a fresh number. For
            // triangles (0,1,2) and (2,1,3) on four points, the first three corners keep 0,1,2,
            // the next two become 4 and 5, and the last keeps 3, so lNext ends at 6.
            if (c < 0 || c >= n || !lSeen[c]) {
                lNewPoint[v] = c;
                if (c >= 0 && c < n)
                    lSeen[c] = 1;
            } else {
                lNewPoint[v] = lNext++;
            }
        }
    }
    const int lNewCount = lNext;
    // Which old point each point comes from.
    if (!lSourceOf.SetCount(lNewCount))
        return false;
    // Old points are their own source; the loop after this fills in the new ones from the polygon
    // vertices, which must still hold the old numbers here. In the two-triangle case the result is
    // 0,1,2,3,2,1.
    for (int i = 0; i < n; ++i)
        lSourceOf[i] = i;
    for (int v = 0; v < lCorners; ++v)
        if (lNewPoint[v] >= n)
            lSourceOf[lNewPoint[v]] = mPolygonVertices[v];

    // Skin: every new point joins the clusters of its original with the same weight.
    if (KPqxSkin *lSkin = MeshSplitFirstSkin(*this)) {
        // The new points of each old point, grouped by the old one.
        KPqxArray<int> lOffsets, lSplits;
        // A counting sort: the number of splits of point c is counted in slot c + 1, and the
        // running sum then makes lOffsets[c] to lOffsets[c + 1] the range of c in lSplits. With
        // point 4 split from 2 and point 5 from 1, the offsets are 0,0,1,2,2 and lSplits is 5,4.
        // Both lOffsets and lFill must start at zero.
        lOffsets.SetCount(n + 1);
        lSplits.SetCount(std::max(lNewCount - n, 1));
        for (int i = n; i < lNewCount; ++i)
            ++lOffsets[lSourceOf[i] + 1];
        for (int i = 0; i < n; ++i)
            lOffsets[i + 1] += lOffsets[i];
        KPqxArray<int> lFill;
        lFill.SetCount(n);
        for (int i = n; i < lNewCount; ++i)
            lSplits[lOffsets[lSourceOf[i]] + lFill[lSourceOf[i]]++] = i;
        for (int k = 0; k < lSkin->GetClusterCount(); ++k) {
            KPqxCluster *lCluster = lSkin->GetCluster(k);
            // The entry count is taken before anything is appended, so the loop covers the
            // original entries and does not run into the ones it adds.
            const int lEntries = lCluster ? lCluster->GetControlPointIndicesCount() : 0;
            for (int e = 0; e < lEntries; ++e) {
                // Index and weight are copied out and the arrays fetched again for each entry,
                // because adding entries can move the cluster's storage.
                const int c = lCluster->GetControlPointIndices()[e];
                const double w = lCluster->GetControlPointWeights()[e];
                for (int s = c >= 0 && c < n ? lOffsets[c] : 0; c >= 0 && c < n && s < lOffsets[c + 1]; ++s)
                    lCluster->AddControlPointIndex(lSplits[s], w);
            }
        }
    }

    // Control points, normals and the UV set by control point.
    KPqxArray<KPqxVector4> lPoints;
    KPqxArray<KPqxVector4> lPointNormals;
    KPqxArray<KPqxVector2> lPointUVs;
    if (!lPoints.SetCount(lNewCount) || !lPointNormals.SetCount(lNewCount) || !lPointUVs.SetCount(lNewCount))
        return false;
    std::memcpy(static_cast<void *>(lPoints.GetArray()), GetControlPoints(), size_t(n) * sizeof(KPqxVector4));
    for (int i = 0; i < n; ++i)
        lPointNormals[i] = KPqxVector4(0, 0, 0, 1);
    // Runs after the old points are copied in, since each split point takes its position from an
    // entry below n.
    for (int i = n; i < lNewCount; ++i)
        lPoints[i] = lPoints[lSourceOf[i]];
    for (int v = 0; v < lCorners; ++v) {
        const int lPoint = lNewPoint[v];
        if (lPoint < 0)
            continue;
        // Points that no polygon uses are not reached here and keep the normal (0,0,0,1).
        lPointNormals[lPoint] = lCornerNormals[v];
        lPointUVs[lPoint] = lCornerUVs[v];
        mPolygonVertices[v] = lPoint;
    }
    // The positions were gathered in lPoints first because this call sets up the control point
    // array anew for the larger count.
    InitControlPoints(lNewCount);
    std::memcpy(static_cast<void *>(GetControlPoints()), lPoints.GetArray(), size_t(lNewCount) * sizeof(KPqxVector4));
    // Normals by polygon stay as they are: splitting changes neither the number nor the order of
    // the polygons, so their items still match.
    if (lNormals && !lNormalsByPolygon)
        MeshSplitStoreByPoint(*lNormals, lPointNormals, KPqxLayerElement::eBY_VERTICE);
    if (lUVs)
        MeshSplitStoreByPoint(*lUVs, lPointUVs, KPqxLayerElement::eBY_VERTICE);

    // Edges: every corner whose side was held by another corner now has a side of its own.
    if (lHasEdges) {
        // An edge is stored as the polygon vertex where its side starts. A corner whose edge names
        // a different corner is marked -2, apart from -1 for no edge, and gets an edge appended at
        // the end, so existing edge numbers hold. Two triangles sharing one side go from five
        // edges to six.
        int lMarked = 0;
        for (int v = 0; v < lCorners; ++v)
            if (lEdgeOf[v] >= 0 && mEdges[lEdgeOf[v]] != v)
                lEdgeOf[v] = -2, ++lMarked;
        const int lOld = mEdges.GetCount();
        if (lMarked > 0 && mEdges.SetCount(lOld + lMarked)) {
            for (int v = 0, e = lOld; v < lCorners; ++v)
                if (lEdgeOf[v] == -2)
                    mEdges[e++] = v;
        }
        const int lSmoothingLayers = GetLayerCountOfType(KPqxLayerElement::eSMOOTHING);
        if (lSmoothingLayers > 0)
            KPqxLayerElement::Destroy(GetLayerOfType(0, KPqxLayerElement::eSMOOTHING)->GetLayerElementOfType(KPqxLayerElement::eSMOOTHING));
    }

    // Blend-shape targets: every new point starts where its original was.
    MeshSplitForEachTargetShape(*this, [&](KPqxShape &pShape) {
        // Passing true gives each target shape a diffuse UV set even if it had none before.
        MeshSplitShapeValues lKept;
        MeshSplitKeepShape(pShape, lKept);
        MeshSplitRefillShape(pShape, lKept, lNewCount, lSourceOf.GetArray(), true);
    });
    // Tables built from the old polygon vertices and edges no longer match, so they go once all
    // changes are made.
    DiscardEdgeTables();
    return true;
}

// pRepresentative needs one entry per control point, each between 0 and its own index; an entry
// equal to its index marks a point that stays. A list breaking this is rejected before the mesh is
// touched. If nothing merges, positions and normals are left alone, but clusters and target shapes
// are still rebuilt.
bool KPqxMesh::MergePoints(const KPqxArray<int> &pRepresentative)
{
    const int n = GetControlPointsCount();
    if (n == 0 || pRepresentative.GetCount() != n)
        return false;
    for (int j = 0; j < n; ++j)
        if (pRepresentative[j] < 0 || pRepresentative[j] > j)
            return false;
    // A representative that is itself represented resolves to the final one (they only go down).
    KPqxArray<int> lFinal, lNewIndex;
    if (!lFinal.SetCount(n) || !lNewIndex.SetCount(n))
        return false;
    int lKept = 0;
    for (int j = 0; j < n; ++j) {
        // One upward pass is enough because a representative has a lower or equal index and is
        // therefore resolved already. For 0,0,1,3 the final points are 0,0,0,3, and the kept
        // points 0 and 3 are numbered 0 and 1.
        lFinal[j] = pRepresentative[j] == j ? j : lFinal[pRepresentative[j]];
        lNewIndex[j] = lFinal[j] == j ? lKept++ : -1;
    }
    // Can be done in place: a final point maps to itself, so its entry is not altered, and merged
    // points replace their -1 with its number. The example gives 0,0,0,1.
    for (int j = 0; j < n; ++j)
        lNewIndex[j] = lNewIndex[lFinal[j]];
    const int lCorners = std::min(GetPolygonVertexCount(), mPolygonVertices.GetCount());

    // Each polygon vertex keeps the normal it had.
    KPqxLayer *lLayer0 = GetLayer(0);
    auto *lNormals = lLayer0 ? dynamic_cast<KPqxLayerElementNormal *>(lLayer0->GetNormals()) : nullptr;
    KPqxArray<KPqxVector4> lCornerNormals;
    // Must come before the polygon vertices are rewritten, because normals stored by control point
    // are found through the old numbers.
    if (lNormals && lKept < n && lCorners > 0 && lCornerNormals.SetCount(lCorners)) {
        KPqxVector4 lNormal(0, 0, 0, 1);
        for (int p = 0; p < mPolygons.GetCount(); ++p)
            for (int k = 0; k < mPolygons[p].mSize; ++k) {
                KPqxVector4 lValue;
                if (GetPolygonVertexValue(*lNormals, p, k, lValue))
                    lNormal = lValue;
                lCornerNormals[mPolygons[p].mFirst + k] = lNormal;
            }
    }

    // Polygon vertices to the representatives; then the edges that became duplicates go.
    DiscardEdgeTables();
    // This pointer is used again for the renumbering near the end, so nothing in between may
    // resize mPolygonVertices. The vertices first move to the representatives in old numbering,
    // which matches the control point array until that is replaced.
    int *lVertices = mPolygonVertices.GetArray();
    for (int v = 0; v < lCorners; ++v)
        if (lVertices[v] >= 0 && lVertices[v] < n)
            lVertices[v] = lFinal[lVertices[v]];
    if (mEdges.GetCount() > 1) {
        // Built after the vertices moved, so that edges between merged points meet on the same
        // pair.
        BuildEdgeLookup();
        KPqxArray<int> lDropped;
        for (int e = 1; e < mEdges.GetCount(); ++e) {
            int s, t;
            bool lReversed = false;
            GetEdgeVertices(e, s, t);
            // An edge stays only if the lookup for its two points answers with that very edge;
            // others on the same pair are dropped. lDropped comes out in ascending order, which
            // the compaction below relies on.
            if (GetEdgeIndex(s, t, lReversed, -1) != e)
                lDropped.Add(e);
        }
        ClearEdgeLookup();
        if (lDropped.GetCount() > 0 && RemoveEdges(lDropped) < 0) {
            // Without layers there are no by-edge items to follow the edges.
            int lKeptEdges = 0;
            // Compacts in place, as the write position never passes the read position. With edges
            // 2 and 4 dropped out of six, edges 0,1,3,5 move into slots 0 to 3.
            for (int e = 0, i = 0; e < mEdges.GetCount(); ++e) {
                if (i < lDropped.GetCount() && lDropped[i] == e) {
                    ++i;
                    continue;
                }
                mEdges[lKeptEdges++] = mEdges[e];
            }
            mEdges.Truncate(lKeptEdges);
        }
    }

    // Clusters: entries follow their points; entries meeting on one point keep the larger weight.
    if (KPqxSkin *lSkin = MeshSplitFirstSkin(*this)) {
        // For each new point, its position in the lists of the current cluster, or -1 when it has
        // not occurred there yet.
        KPqxArray<int> lSlot;
        lSlot.SetCount(std::max(lKept, 1));
        for (int i = 0; i < lKept; ++i)
            lSlot[i] = -1;
        for (int k = 0; k < lSkin->GetClusterCount(); ++k) {
            KPqxCluster *lCluster = lSkin->GetCluster(k);
            if (!lCluster)
                continue;
            KPqxArray<int> lIndices;
            KPqxArray<double> lWeights;
            for (int e = 0; e < lCluster->GetControlPointIndicesCount(); ++e) {
                const int c = lCluster->GetControlPointIndices()[e];
                const double w = lCluster->GetControlPointWeights()[e];
                if (c < 0 || c >= n)
                    continue;
                const int lPoint = lNewIndex[c];
                if (lSlot[lPoint] < 0) {
                    lSlot[lPoint] = lIndices.GetCount();
                    lIndices.Add(lPoint);
                    lWeights.Add(w);
                } else if (w > lWeights[lSlot[lPoint]]) {
                    // Weights are not summed: entries of 0.3 and 0.7 that meet on one point give
                    // 0.7.
                    lWeights[lSlot[lPoint]] = w;
                }
            }
            // The old entries are cleared only after all of them have been read into the local
            // lists.
            lCluster->SetControlPointIWCount(0);
            for (int i = 0; i < lIndices.GetCount(); ++i) {
                lCluster->AddControlPointIndex(lIndices[i], lWeights[i]);
                // Resets just the slots this cluster used, so the table is all -1 again for the
                // next one without a full sweep.
                lSlot[lIndices[i]] = -1;
            }
        }
    }

    // Control points: the representatives stay, renumbered in order.
    if (lKept < n) {
        KPqxArray<KPqxVector4> lPoints;
        if (!lPoints.SetCount(lKept))
            return false;
        const KPqxVector4 *lOld = GetControlPoints();
        // Points are visited in ascending order and numbered the same way, so the kept ones retain
        // their relative order.
        for (int j = 0; j < n; ++j)
            if (lFinal[j] == j)
                lPoints[lNewIndex[j]] = lOld[j];
        InitControlPoints(lKept);
        std::memcpy(static_cast<void *>(GetControlPoints()), lPoints.GetArray(), size_t(lKept) * sizeof(KPqxVector4));
        // The second step of the renumbering: vertices now hold old numbers of representatives and
        // take the compacted ones. Doing this before the edge pass would make that pass work with
        // numbers the point array does not have yet.
        for (int v = 0; v < lCorners; ++v)
            if (lVertices[v] >= 0 && lVertices[v] < n)
                lVertices[v] = lNewIndex[lVertices[v]];
        // Corners that now share a point can still have different normals, so these are stored by
        // polygon vertex and hard edges survive the merge. The count test skips this when no
        // normals were gathered.
        if (lNormals && lCornerNormals.GetCount() == lCorners)
            MeshSplitStoreByPoint(*lNormals, lCornerNormals, KPqxLayerElement::eBY_POLYGON_VERTEX);
    }

    // Blend-shape targets keep the values of the points that stay.
    KPqxArray<int> lSourceOf;
    // The inverse of lNewIndex for the points that stay: new number to old one. For final points
    // 0,0,0,3 it holds 0,3, so a shape's second point takes the values of its old point 3.
    if (lSourceOf.SetCount(std::max(lKept, 1))) {
        for (int j = 0; j < n; ++j)
            if (lFinal[j] == j)
                lSourceOf[lNewIndex[j]] = j;
        MeshSplitForEachTargetShape(*this, [&](KPqxShape &pShape) {
            MeshSplitShapeValues lShapeValues;
            MeshSplitKeepShape(pShape, lShapeValues);
            MeshSplitRefillShape(pShape, lShapeValues, lKept, lSourceOf.GetArray(), lShapeValues.mHasUVs);
        });
    }
    return true;
}

} // namespace pqxsdk_2012_0
