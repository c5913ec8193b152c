/// \file vxCacheFileAccessorCopy.cpp
/// Copying one sample of a channel from one cache into another.
#include "vxCache/vxCacheDataType.h"
#include "vxCache/vxCacheFileAccessor.h"

#include <cstdlib>
#include <cstring>

namespace pqxsdk_2012_0 {

// The element count is settled before anything is read, because it sizes the buffer and later has
// to match what was read. The sample is then read at pTime, or evaluated there when no stored one
// can be read, and is added to the target under pTime.
bool vxCacheFileAccessor::copyChannelData(vxCacheFileAccessor &pSource, int pSourceIndex, vxCacheFileAccessor &pTarget,
                                          int pTargetIndex, int pTime, bool pFallBack)
{
    uint32_t lCount = 0;
    if (!pFallBack || pSource.hasChannelData(pSourceIndex, pTime)) {
        if (!pSource.hasChannelData(pSourceIndex, pTime) ||
            (pSource.isArrayChannel(pSourceIndex) && !pSource.elementCount(pSourceIndex, pTime, lCount)))
            return false;
    } else {
        // Only the count comes from the earlier time. With samples at 0 and 250 and pTime 100,
        // time 0 gives the size, while the values are evaluated at 100.
        int lEarlier = 0;
        if (!pSource.previousTimeAcrossChannels(pTime, lEarlier) ||
            (pSource.isArrayChannel(pSourceIndex) && !pSource.elementCount(pSourceIndex, lEarlier, lCount)))
            return false;
    }
    int lSourceType = 0;
    int lTargetType = 0;
    if (!pSource.channelDataType(pSourceIndex, lSourceType) || !pTarget.channelDataType(pTargetIndex, lTargetType) ||
        lSourceType != lTargetType || !vxCacheIsArrayType(lSourceType))
        return false;
    void *lBuffer = pSource.allocateSampleBuffer(pSourceIndex, lCount);
    if (!lBuffer)
        return false;
    void *lRead = lBuffer;
    uint32_t lGot = 0;
    bool lCopied = pSource.readChannelData(pSourceIndex, pTime, lCount, lRead, lGot) ||
                   pSource.evaluateChannel(pSourceIndex, pTime, lCount, lRead, lGot);
    // A source kept in memory reports its own count whatever was asked for, so this comparison
    // must come before the memcpy, which relies on lCount.
    lCopied = lCopied && lGot != 0 && lGot == lCount;
    if (lCopied && lRead != lBuffer)
        std::memcpy(lBuffer, lRead, vxCacheElementSize(lSourceType) * size_t(lCount));
    lCopied = lCopied && pTarget.addChannelData(pTargetIndex, pTime, lBuffer, lCount);
    std::free(lBuffer);
    return lCopied;
}

bool vxCacheFileAccessor::copyChannelDataByName(vxCacheFileAccessor &pSource, const vxUtil::WString &pSourceName,
                                                vxCacheFileAccessor &pTarget, const vxUtil::WString &pTargetName,
                                                int pTime, bool pFallBack)
{
    int lTarget = 0;
    int lSource = 0;
    // Both names must resolve before anything is copied; an unknown name returns false and leaves
    // the target's samples alone.
    return pTarget.findChannel(pTargetName, lTarget) && pSource.findChannel(pSourceName, lSource) &&
           copyChannelData(pSource, lSource, pTarget, lTarget, pTime, pFallBack);
}

} // namespace pqxsdk_2012_0
