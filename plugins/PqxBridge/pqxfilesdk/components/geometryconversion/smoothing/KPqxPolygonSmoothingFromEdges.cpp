// Edge smoothing turned into smoothing groups: regions of polygons joined by smooth edges grow
// one after the other, each taking the lowest group bit its hard-edge neighbours do not hold;
// a polygon that would join a region it also meets across a hard edge starts a region of its
// own, and shares an extra bit with the region it is smooth to where its hard neighbours allow.
#include "geometryconversion/KPqxGeometryConverter.h"

#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "geometryconversion/smoothing/KPqxSmoothingAdjacency.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

constexpr int cGroupBits = 32;

class KPqxSmoothingRegionGrower
{
public:
    KPqxSmoothingRegionGrower(const KPqxSmoothingAdjacency &pAdjacency, const std::vector<int> &pEdgeValues,
                              int pPolygons)
        : mAdjacency(pAdjacency)
        , mSmooth(pEdgeValues)
        , mMasks(size_t(pPolygons), 0)
        , mRegion(size_t(pPolygons), -1)
        , mStacked(size_t(pPolygons), 0)
    {
    }

    /// Every polygon in a region with its mask; false when 32 bits do not suffice.
    bool Run()
    {
        for (int p = 0; p < int(mMasks.size()); ++p)
            if (mRegion[size_t(p)] < 0 && !GrowRegion(p))
                return false;
        return true;
    }
    const std::vector<int> &Masks() const { return mMasks; }

private:
    const KPqxSmoothingLists &EdgesOf() const { return mAdjacency.mEdgesOfPolygons; }
    const KPqxSmoothingLists &PolygonsOf() const { return mAdjacency.mPolygonsOfEdges; }

    bool GrowRegion(int pStart)
    {
        const int lRegion = mRegionCount++;
        std::vector<int> lStack{pStart}, lMembers, lPushed{pStart};
        std::vector<std::pair<int, int>> lContacts;
        mStacked[size_t(pStart)] = 1;
        uint32_t lForbidden = 0;
        bool lHasSmoothEdge = false;
        std::vector<int> lSmoothEdges;
        while (!lStack.empty()) {
            const int t = lStack.back();
            lStack.pop_back();
            mRegion[size_t(t)] = lRegion;
            uint32_t lCollected = 0;
            bool lConflict = false;
            lSmoothEdges.clear();
            for (int i = EdgesOf().Begin(t); i < EdgesOf().End(t); ++i) {
                const int e = EdgesOf().Item(i);
                if (mSmooth[size_t(e)] != 0) {
                    lHasSmoothEdge = true;
                    lSmoothEdges.push_back(e);
                    continue;
                }
                for (int k = PolygonsOf().Begin(e); k < PolygonsOf().End(e); ++k) {
                    const int o = PolygonsOf().Item(k);
                    if (o == t || mRegion[size_t(o)] < 0)
                        continue;
                    lCollected |= uint32_t(mMasks[size_t(o)]);
                    lConflict = lConflict || mRegion[size_t(o)] == lRegion;
                }
            }
            if (lConflict) {
                // It leaves the region again and is grown from later on its own.
                mRegion[size_t(t)] = -1;
                continue;
            }
            lMembers.push_back(t);
            lForbidden |= lCollected;
            for (const int e : lSmoothEdges)
                for (int k = PolygonsOf().Begin(e); k < PolygonsOf().End(e); ++k) {
                    const int q = PolygonsOf().Item(k);
                    if (q == t || mStacked[size_t(q)])
                        continue;
                    if (mRegion[size_t(q)] >= 0) {
                        lContacts.emplace_back(q, t);
                    } else {
                        mStacked[size_t(q)] = 1;
                        lPushed.push_back(q);
                        lStack.push_back(q);
                    }
                }
        }
        for (const int p : lPushed)
            mStacked[size_t(p)] = 0;
        if (!lHasSmoothEdge)
            return true;
        const int lBit = LowestFreeBit(lForbidden);
        if (lBit < 0)
            return false;
        for (const int p : lMembers)
            mMasks[size_t(p)] = int(uint32_t(1) << lBit);
        for (const auto &[q, t] : lContacts)
            if (!ShareContactBit(q, t, lForbidden))
                return false;
        return true;
    }

    static int LowestFreeBit(uint32_t pForbidden)
    {
        for (int b = 0; b < cGroupBits; ++b)
            if (!(pForbidden & (uint32_t(1) << b)))
                return b;
        return -1;
    }

    /// Whether a polygon across a hard edge of q (other than q) holds the bit.
    bool HardNeighbourHolds(int q, uint32_t pBit) const
    {
        for (int i = EdgesOf().Begin(q); i < EdgesOf().End(q); ++i) {
            const int e = EdgesOf().Item(i);
            if (mSmooth[size_t(e)] != 0)
                continue;
            for (int k = PolygonsOf().Begin(e); k < PolygonsOf().End(e); ++k) {
                const int o = PolygonsOf().Item(k);
                if (o != q && (uint32_t(mMasks[size_t(o)]) & pBit))
                    return true;
            }
        }
        return false;
    }

    /// Gives q (of an earlier region) and t one common bit outside the forbidden set.
    bool ShareContactBit(int q, int t, uint32_t pForbidden)
    {
        for (int b = 0; b < cGroupBits; ++b) {
            const uint32_t lBit = uint32_t(1) << b;
            if (pForbidden & lBit)
                continue;
            const bool lHeld = (uint32_t(mMasks[size_t(q)]) & lBit) != 0;
            if (!lHeld && HardNeighbourHolds(q, lBit))
                continue;
            mMasks[size_t(q)] = int(uint32_t(mMasks[size_t(q)]) | lBit);
            mMasks[size_t(t)] = int(uint32_t(mMasks[size_t(t)]) | lBit);
            return true;
        }
        return false;
    }

    const KPqxSmoothingAdjacency &mAdjacency;
    const std::vector<int> &mSmooth;
    std::vector<int> mMasks;
    std::vector<int> mRegion;
    std::vector<char> mStacked;
    int mRegionCount = 0;
};

} // namespace

bool KPqxGeometryConverter::PolygonSmoothingFromEdges(KPqxMesh &pMesh, int pLayer)
{
    KPqxLayerElementSmoothing *lElement = KPqxSmoothingOfLayer(pMesh, pLayer);
    if (!lElement || lElement->GetMappingMode() != KPqxLayerElement::eBY_EDGE ||
        lElement->GetReferenceMode() != KPqxLayerElement::eDIRECT)
        return false;
    const KPqxSmoothingAdjacency lAdjacency = KPqxBuildSmoothingAdjacency(pMesh);
    std::vector<int> lEdgeValues;
    if (!KPqxReadSmoothingValues(*lElement, KPqxLayerElement::eBY_EDGE, pMesh.GetEdgeCount(), lEdgeValues))
        return false;
    KPqxSmoothingRegionGrower lGrower(lAdjacency, lEdgeValues, pMesh.GetPolygonCount());
    return lGrower.Run() && KPqxWriteSmoothingValues(*lElement, KPqxLayerElement::eBY_POLYGON, lGrower.Masks());
}

} // namespace pqxsdk_2012_0
