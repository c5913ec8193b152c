#include "geometry/KPqxContentBytes.h"
#include "geometry/KPqxGeometries.h"

#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The points move through a buffer of this size, so a count the stream does not hold costs no
/// more memory than the bytes that did arrive.
constexpr int cContentPointsPerBlock = 65536 / 32;

} // namespace

bool KPqxGeometryBase::ContentWriteTo(KPqxStream &pStream) const
{
    const int lCount = mControlPoints.GetCount();
    if (!KPqxWriteContentInt(pStream, lCount))
        return false;
    std::vector<unsigned char> lBytes;
    for (int lDone = 0; lDone < lCount;) {
        const int lBlock = lCount - lDone < cContentPointsPerBlock ? lCount - lDone : cContentPointsPerBlock;
        lBytes.resize(size_t(lBlock) * 32);
        for (int i = 0; i < lBlock; ++i)
            KPqxEncodeContentDoubles(mControlPoints[lDone + i].Buffer(), 4, lBytes.data() + 32 * i);
        if (pStream.Write(lBytes.data(), lBytes.size()) != lBytes.size())
            return false;
        lDone += lBlock;
    }
    // The layers are not part of this content yet: none are written.
    return KPqxWriteContentInt(pStream, 0);
}

bool KPqxGeometryBase::ContentReadFrom(const KPqxStream &pStream)
{
    int32_t lCount = 0;
    if (!KPqxReadContentInt(pStream, lCount) || lCount < 0)
        return false;
    mControlPoints.Clear();
    std::vector<unsigned char> lBytes;
    for (int lDone = 0; lDone < lCount;) {
        const int lBlock = lCount - lDone < cContentPointsPerBlock ? lCount - lDone : cContentPointsPerBlock;
        lBytes.resize(size_t(lBlock) * 32);
        if (pStream.Read(lBytes.data(), lBytes.size()) != lBytes.size())
            return false;
        for (int i = 0; i < lBlock; ++i) {
            KPqxVector4 lPoint;
            KPqxDecodeContentDoubles(lBytes.data() + 32 * i, 4, lPoint.Buffer());
            if (mControlPoints.Add(lPoint) < 0)
                return false;
        }
        lDone += lBlock;
    }
    int32_t lLayers = -1;
    return KPqxReadContentInt(pStream, lLayers) && lLayers == 0;
}

} // namespace pqxsdk_2012_0
