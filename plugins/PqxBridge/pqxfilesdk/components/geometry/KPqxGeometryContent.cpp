// A geometry base's content stream: the point count, the points, the layer count and the
// layers, back to back in the machine's byte order.
#include "geometry/KPqxContentBytes.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"

namespace pqxsdk_2012_0 {

namespace {

static_assert(sizeof(KPqxVector4) == 32, "a point is four doubles on the stream and in the array");

/// The points arrive in blocks of at least this many, growing with what did arrive, so a count
/// the stream does not hold costs no more memory than about twice the bytes read.
constexpr int cGeometryContentFirstBlock = 16384;

} // namespace

bool KPqxGeometryBase::ContentWriteTo(KPqxStream &pStream) const
{
    const int lCount = mControlPoints.GetCount();
    if (!KPqxWriteContentInt(pStream, lCount))
        return false;
    const size_t lBytes = size_t(lCount) * sizeof(KPqxVector4);
    if (lBytes > 0 && pStream.Write(mControlPoints.GetArray(), lBytes) != lBytes)
        return false;
    if (!KPqxWriteContentInt(pStream, GetLayerCount()))
        return false;
    for (int i = 0; i < GetLayerCount(); ++i)
        if (!GetLayer(i)->WriteContent(pStream))
            return false;
    return true;
}

bool KPqxGeometryBase::ContentReadFrom(const KPqxStream &pStream)
{
    int32_t lCount = 0;
    if (!KPqxReadContentInt(pStream, lCount) || lCount < 0)
        return false;
    // The points already held are read over in place; past them the array grows as data arrives.
    for (int lDone = 0; lDone < lCount;) {
        const int lGrowth = lDone > cGeometryContentFirstBlock ? lDone : cGeometryContentFirstBlock;
        const int lBlock = lCount - lDone < lGrowth ? lCount - lDone : lGrowth;
        if (mControlPoints.GetCount() < lDone + lBlock && !mControlPoints.SetCount(lDone + lBlock))
            return false;
        const size_t lWant = size_t(lBlock) * sizeof(KPqxVector4);
        const size_t lGot = pStream.Read(mControlPoints.GetArray() + lDone, lWant);
        if (lGot != lWant) {
            // Only the whole points read stay.
            mControlPoints.SetCount(lDone + int(lGot / sizeof(KPqxVector4)));
            return false;
        }
        lDone += lBlock;
    }
    if (lCount == 0)
        mControlPoints.Clear();
    else if (mControlPoints.GetCount() != lCount)
        mControlPoints.SetCount(lCount);
    int32_t lLayers = 0;
    if (!KPqxReadContentInt(pStream, lLayers) || lLayers < 0)
        return false;
    // A layer is made only when its content begins, so a huge count costs one layer at a time.
    for (int i = 0; i < lLayers; ++i) {
        if (i >= GetLayerCount() && CreateLayer() < 0)
            return false;
        if (!GetLayer(i)->ReadContent(pStream))
            return false;
    }
    return true;
}

} // namespace pqxsdk_2012_0
