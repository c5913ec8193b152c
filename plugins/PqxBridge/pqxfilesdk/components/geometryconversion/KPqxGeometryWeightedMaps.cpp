// Weight tables between two geometries of one object (a surface and a mesh made from it, or two
// meshes), the second geometry attached beside the first with a weighted map, and deformers
// carried from the first to the second through the map.
#include "geometryconversion/KPqxGeometryConverter.h"

#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "geometryconversion/KPqxBitArray.h"
#include "geometryconversion/KPqxDeformerTransfer.h"
#include "geometryconversion/KPqxTriangleLineTree.h"
#include "geometryconversion/KPqxWeightedMapBasis.h"
#include "geometryconversion/kernel/VectorAlgebra.h"
#include "scene/KPqxGeometryWeightedMap.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxPatch.h"
#include "system/KPqxIndexWeightTable.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

Vec3d KPqxPointOf(const KPqxVector4 &pPoint) { return {pPoint[0], pPoint[1], pPoint[2]}; }

/// The normal of each destination point from layer 0's normal element: its direct value at the
/// point, or through the index array when that holds one entry a point; false for a point
/// whose normal cannot be read.
bool KPqxVertexNormal(const KPqxLayerElementNormal &pNormals, int pPoints, int pPoint, Vec3d &outNormal)
{
    int lAt = pPoint;
    const KPqxLayerElementArrayTemplate<int> &lIndices = pNormals.GetIndexArray();
    if (pNormals.GetReferenceMode() != KPqxLayerElement::eDIRECT && lIndices.GetCount() == pPoints)
        lAt = lIndices.GetAt(pPoint);
    if (lAt < 0 || lAt >= pNormals.GetDirectArray().GetCount())
        return false;
    outNormal = KPqxPointOf(pNormals.GetDirectArray().GetAt(lAt));
    return true;
}

/// Each destination point projected along its normal onto the source's triangles; points
/// without a hit take their polygon neighbours' relations by normalised inverse distances, one
/// relation a source point.
bool KPqxProjectOntoTriangles(const KPqxMesh &pSource, const KPqxMesh &pDestination, KPqxIndexWeightTable &pTable)
{
    const int lSourcePoints = pSource.GetControlPointsCount(), lPoints = pDestination.GetControlPointsCount();
    const KPqxLayer *lLayer = pDestination.GetLayer(0);
    const KPqxLayerElementNormal *lNormals = lLayer ? lLayer->GetNormals() : nullptr;
    if (lSourcePoints <= 0 || lPoints <= 0 || !lNormals)
        return false;
    for (int p = 0; p < pSource.GetPolygonCount(); ++p)
        if (pSource.GetPolygonSize(p) != 3)
            return false;
    const KPqxVector4 *lFrom = pSource.GetControlPoints();
    const KPqxVector4 *lTo = pDestination.GetControlPoints();
    // The normals first: the longest tells the search which triangles no line can meet.
    std::vector<Vec3d> lNormalOf(static_cast<size_t>(lPoints));
    std::vector<char> lHasNormal(static_cast<size_t>(lPoints), 0);
    double lLongest = 0.0;
    for (int d = 0; d < lPoints; ++d)
        if (KPqxVertexNormal(*lNormals, lPoints, d, lNormalOf[size_t(d)])) {
            lHasNormal[size_t(d)] = 1;
            // A normal that is not finite meets nothing; the length of a finite one may still
            // overflow, and then no triangle is left out.
            if (const Vec3d &n = lNormalOf[size_t(d)]; std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z))
                lLongest = std::max(lLongest, Length(n));
        }
    // The triangles whose corners are source points, in polygon order.
    std::vector<Vec3d> lCorners;
    std::vector<int> lPolygonOf;
    for (int p = 0; p < pSource.GetPolygonCount(); ++p) {
        int lCorner[3];
        bool lValid = true;
        for (int c = 0; c < 3; ++c) {
            lCorner[c] = pSource.GetPolygonVertex(p, c);
            lValid = lValid && lCorner[c] >= 0 && lCorner[c] < lSourcePoints;
        }
        if (!lValid)
            continue;
        for (const int lPoint : lCorner)
            lCorners.push_back(KPqxPointOf(lFrom[lPoint]));
        lPolygonOf.push_back(p);
    }
    const KPqxTriangleLineTree lTree(std::move(lCorners), lLongest);
    std::vector<int> lMissing;
    for (int d = 0; d < lPoints; ++d) {
        const KPqxTriangleLineTree::Hit lHit =
            lHasNormal[size_t(d)] ? lTree.FirstHit(KPqxPointOf(lTo[d]), lNormalOf[size_t(d)]) : KPqxTriangleLineTree::Hit{};
        if (lHit.mTriangle < 0) {
            lMissing.push_back(d);
            continue;
        }
        const int lPolygon = lPolygonOf[size_t(lHit.mTriangle)];
        const double lWeights[3] = {1.0 - lHit.mU - lHit.mV, lHit.mU, lHit.mV};
        for (int c = 0; c < 3; ++c)
            if (lWeights[c] > 1e-6)
                pTable.Add(pSource.GetPolygonVertex(lPolygon, c), d, lWeights[c] > 0.999999 ? 1.0 : lWeights[c]);
    }
    if (!lMissing.empty()) {
        // The polygons of each destination point.
        std::vector<std::vector<int>> lPolygonsOf(static_cast<size_t>(lPoints));
        for (int p = 0; p < pDestination.GetPolygonCount(); ++p)
            for (int c = 0; c < pDestination.GetPolygonSize(p); ++c)
                if (const int lPoint = pDestination.GetPolygonVertex(p, c); lPoint >= 0 && lPoint < lPoints)
                    lPolygonsOf[size_t(lPoint)].push_back(p);
        for (const int f : lMissing) {
            std::vector<std::pair<int, double>> lNeighbours;
            for (const int p : lPolygonsOf[size_t(f)])
                for (int c = 0; c < pDestination.GetPolygonSize(p); ++c) {
                    const int n = pDestination.GetPolygonVertex(p, c);
                    if (n < 0 || n >= lPoints || n == f ||
                        std::any_of(lNeighbours.begin(), lNeighbours.end(), [n](const auto &e) { return e.first == n; }))
                        continue;
                    const Vec3d lDelta = KPqxPointOf(lTo[n]) - KPqxPointOf(lTo[f]);
                    lNeighbours.push_back({n, std::sqrt(lDelta.x * lDelta.x + lDelta.y * lDelta.y + lDelta.z * lDelta.z)});
                }
            // A neighbour at distance 0 takes all (shared among such); else 1 / distance each.
            const bool lCoincident =
                std::any_of(lNeighbours.begin(), lNeighbours.end(), [](const auto &e) { return e.second == 0.0; });
            double lSum = 0.0;
            for (auto &lNeighbour : lNeighbours) {
                lNeighbour.second = lCoincident ? (lNeighbour.second == 0.0 ? 1.0 : 0.0) : 1.0 / lNeighbour.second;
                lSum += lNeighbour.second;
            }
            // One relation a source point: filled points pass their relations on to the next
            // ones, and repeating a source for every path to it would multiply them.
            std::map<int, double> lWeights;
            for (const auto &[n, lShare] : lNeighbours) {
                if (lShare == 0.0 || !std::isfinite(lShare / lSum))
                    continue;
                for (int r = 0, lCount = pTable.GetPairCount(KPqxIndexWeightTable::eDestination, n); r < lCount; ++r) {
                    const KPqxIndexWeightTable::Pair *lPair = pTable.GetPair(KPqxIndexWeightTable::eDestination, n, r);
                    lWeights[lPair->mIndex] += lPair->mWeight * lShare / lSum;
                }
            }
            for (const auto &[lSourcePoint, lWeight] : lWeights)
                pTable.Add(lSourcePoint, f, lWeight);
        }
    }
    return pTable.GetElementCount(KPqxIndexWeightTable::eDestination) == lPoints;
}

/// The knot domain [knot at order - 1, knot at knot count - order] of a direction whose knots
/// are finite and never decrease; false otherwise.
bool KPqxKnotDomain(const double *pKnots, int pKnotCount, int pCount, int pOrder, double &outLow, double &outHigh)
{
    if (!pKnots || pOrder < 1 || pCount < pOrder || pKnotCount < pCount + pOrder)
        return false;
    for (int k = 0; k < pKnotCount; ++k)
        if (!std::isfinite(pKnots[k]) || (k > 0 && pKnots[k] < pKnots[k - 1]))
            return false;
    outLow = pKnots[pOrder - 1];
    outHigh = pKnots[pKnotCount - pOrder];
    return outLow < outHigh;
}

/// The span of x in a direction: the last knot not above it, from count - 1 + order down (x at
/// knot count giving count - 1), kept where the basis reads only the direction's knots.
int KPqxDomainSpan(double x, const double *pKnots, int pKnotCount, int pCount, int pOrder)
{
    return std::clamp(FindKnotSpan(x, pKnots, pCount - 1, pOrder), pOrder - 1, pKnotCount - pOrder - 1);
}

/// Each UV of the destination's diffuse set, once per UV and once per point, takes the
/// surface's basis products at it.
bool KPqxMapByUV(const KPqxNurbsSurface &pSurface, const KPqxMesh &pDestination, KPqxIndexWeightTable &pTable,
                 bool pUnitUV)
{
    const int lUCount = pSurface.GetUCount(), lVCount = pSurface.GetVCount();
    const int lUOrder = pSurface.GetUOrder(), lVOrder = pSurface.GetVOrder();
    const int lUKnots = pSurface.GetUKnotCount(), lVKnots = pSurface.GetVKnotCount();
    const int lPoints = pDestination.GetControlPointsCount();
    KPqxLayerElementArrayTemplate<KPqxVector2> *lUVs = nullptr;
    double lULow = 0, lUHigh = 0, lVLow = 0, lVHigh = 0;
    if (pSurface.GetControlPointsCount() <= 0 || lPoints <= 0 || !pDestination.GetTextureUV(&lUVs) || !lUVs ||
        pSurface.GetControlPointsCount() != lUCount * lVCount ||
        !KPqxKnotDomain(pSurface.GetUKnotVector(), lUKnots, lUCount, lUOrder, lULow, lUHigh) ||
        !KPqxKnotDomain(pSurface.GetVKnotVector(), lVKnots, lVCount, lVOrder, lVLow, lVHigh))
        return false;
    const double *lUKnotVector = pSurface.GetUKnotVector(), *lVKnotVector = pSurface.GetVKnotVector();
    const bool lUOpen = pSurface.GetUForm() == KPqxNurbsSurface::eOpen, lVOpen = pSurface.GetVForm() == KPqxNurbsSurface::eOpen;
    KPqxBitArray lUVsDone, lPointsDone;
    std::vector<double> lUBasis(static_cast<size_t>(lUOrder)), lVBasis(static_cast<size_t>(lVOrder));
    for (int p = 0; p < pDestination.GetPolygonCount(); ++p)
        for (int c = 0; c < pDestination.GetPolygonSize(p); ++c) {
            const int lUVIndex = pDestination.GetTextureUVIndex(p, c);
            const int lPoint = pDestination.GetPolygonVertex(p, c);
            if (lUVIndex < 0 || lUVIndex >= lUVs->GetCount() || lUVsDone.GetBit(lUVIndex))
                continue;
            lUVsDone.SetBit(lUVIndex);
            if (lPoint < 0 || lPoint >= lPoints || lPointsDone.GetBit(lPoint))
                continue;
            lPointsDone.SetBit(lPoint);
            const KPqxVector2 lUV = lUVs->GetAt(lUVIndex);
            double u = lUV[0], v = lUV[1];
            if (pUnitUV) {
                u = lULow + u * (lUHigh - lULow);
                v = lVLow + v * (lVHigh - lVLow);
            }
            if (!std::isfinite(u) || !std::isfinite(v))
                continue;
            u = std::clamp(u, lULow, lUHigh);
            v = std::clamp(v, lVLow, lVHigh);
            const int lUSpan = KPqxDomainSpan(u, lUKnotVector, lUKnots, lUCount, lUOrder);
            const int lVSpan = KPqxDomainSpan(v, lVKnotVector, lVKnots, lVCount, lVOrder);
            BSplineBasis(u, lUSpan, lUKnotVector, lUOrder, lUBasis.data());
            BSplineBasis(v, lVSpan, lVKnotVector, lVOrder, lVBasis.data());
            for (int l = 0; l < lVOrder; ++l)
                for (int m = 0; m < lUOrder; ++m) {
                    const double lProduct = lUBasis[size_t(m)] * lVBasis[size_t(l)];
                    int lU = lUSpan - lUOrder + 1 + m, lV = lVSpan - lVOrder + 1 + l;
                    if (lProduct == 0.0 || (lUOpen && lU >= lUCount) || (lVOpen && lV >= lVCount))
                        continue;
                    lU %= lUCount;
                    lV %= lVCount;
                    pTable.Add(lU + lUCount * lV, lPoint, lProduct);
                }
        }
    return pTable.GetElementCount(KPqxIndexWeightTable::eDestination) == lPoints;
}

} // namespace

bool KPqxGeometryConverter::ComputeWeightTable(KPqxGeometry *pSource, KPqxGeometry *pDestination,
                                               KPqxIndexWeightTable *pTable, bool pUnitUV)
{
    // A geometry is never mapped onto itself: its deformers would be rebuilt from themselves.
    auto *lDestination = KPqxCast<KPqxMesh>(pDestination);
    if (!pSource || !lDestination || !pTable || !mManager || pSource == pDestination)
        return false;
    // The geometry whose control points the table's sources are: the source, or the surface
    // a NURBS becomes (with U and V exchanged).
    const KPqxGeometry *lTransferFrom = pSource;
    KPqxNurbsSurface *lMadeSurface = nullptr;
    bool lMapped = false;
    if (const auto *lMesh = KPqxCast<KPqxMesh>(pSource)) {
        lMapped = KPqxProjectOntoTriangles(*lMesh, *lDestination, *pTable);
    } else if (const auto *lSurface = KPqxCast<KPqxNurbsSurface>(pSource)) {
        lMapped = KPqxMapByUV(*lSurface, *lDestination, *pTable, pUnitUV);
    } else if (const auto *lNurb = KPqxCast<KPqxNurb>(pSource)) {
        lMadeSurface = NurbToNurbsSurface(*lNurb);
        lTransferFrom = lMadeSurface;
        lMapped = lMadeSurface && KPqxMapByUV(*lMadeSurface, *lDestination, *pTable, pUnitUV);
    } else if (const auto *lPatch = KPqxCast<KPqxPatch>(pSource)) {
        lMadeSurface = PatchToNurbsSurface(*lPatch);
        lMapped = lMadeSurface && KPqxMapByUV(*lMadeSurface, *lDestination, *pTable, pUnitUV);
    }
    if (lMapped) {
        KPqxSkinThroughTable(mManager, *lTransferFrom, *lDestination, *pTable);
        KPqxBlendShapesThroughTable(mManager, *lTransferFrom, *lDestination, *pTable);
    }
    if (lMadeSurface)
        lMadeSurface->Destroy();
    return lMapped;
}

bool KPqxGeometryConverter::AttachAlternateGeometry(KPqxNode *pNode, KPqxGeometry *pFirst, KPqxGeometry *pSecond,
                                                    const KPqxIndexWeightTable *pTable, bool pTransfer)
{
    if (!pNode || !pFirst || !pSecond || !mManager || pNode->GetNodeAttributeIndex(pFirst) < 0 ||
        pNode->GetNodeAttributeIndex(pSecond) >= 0)
        return false;
    if (!pNode->AddNodeAttribute(pSecond))
        return false;
    if (!pTable)
        return true;
    KPqxGeometryWeightedMap *lMap = KPqxGeometryWeightedMap::Create(mManager, "");
    auto *lCopy = lMap ? KPqxNew<KPqxIndexWeightTable>(0, 0) : nullptr;
    if (!lCopy || !lCopy->CopyFrom(*pTable)) {
        KPqxDelete(lCopy);
        if (lMap)
            lMap->Destroy();
        return false;
    }
    lMap->SetValues(lCopy);
    const bool lConnected =
        lMap->RootProperty.ConnectSrcObject(pFirst) && pSecond->RootProperty.ConnectSrcObject(lMap);
    return lConnected && (!pTransfer || TransferDeformersThroughMap(pNode, pFirst, pSecond));
}

bool KPqxGeometryConverter::TransferDeformersThroughMap(KPqxNode *pNode, KPqxGeometry *pFirst, KPqxGeometry *pSecond)
{
    if (!pNode || !pFirst || !pSecond || pNode->GetNodeAttributeIndex(pFirst) < 0 ||
        pNode->GetNodeAttributeIndex(pSecond) < 0)
        return false;
    const KPqxGeometryWeightedMap *lMap = pSecond->GetSourceGeometryWeightedMap();
    KPqxIndexWeightTable *lTable = lMap ? lMap->GetValues() : nullptr;
    if (!lMap || lMap->GetSourceGeometry() != pFirst || !lTable)
        return false;
    KPqxSkinThroughTable(mManager, *pFirst, *pSecond, *lTable);
    KPqxBlendShapesThroughTable(mManager, *pFirst, *pSecond, *lTable);
    MoveShapeAnimation(pNode->GetScene(), pFirst, pSecond);
    return true;
}

} // namespace pqxsdk_2012_0
