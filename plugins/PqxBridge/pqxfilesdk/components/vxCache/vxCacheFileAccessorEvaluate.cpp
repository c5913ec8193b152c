/// \file vxCacheFileAccessorEvaluate.cpp
/// Evaluating a channel at any time by its interpolation mode (previous, next, linear or
/// Catmull-Rom cubic).
#include "vxCache/vxCacheDataType.h"
#include "vxCache/vxCacheFileAccessor.h"

#include <cstdlib>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// Scalars of a sample of count elements (three per vector element).
size_t vxAccessorScalarCount(int pType, uint32_t pCount)
{
    // Four elements of a vector type give 12 scalars, four of another type give 4. The count is
    // widened to size_t before it is multiplied.
    const bool lVector = pType == vxCacheDoubleVectorArray || pType == vxCacheFloatVectorArray;
    return size_t(pCount) * (lVector ? 3 : 1);
}

double vxAccessorScalar(int pType, const void *pData, size_t pIndex)
{
    switch (pType) {
    case vxCacheDoubleArray:
    case vxCacheDoubleVectorArray:
        return static_cast<const double *>(pData)[pIndex];
    case vxCacheInt32Array:
        return static_cast<const int32_t *>(pData)[pIndex];
    // Float arrays and float vector arrays both land here, so callers must have ruled out
    // non-array types before.
    default:
        return static_cast<const float *>(pData)[pIndex];
    }
}

void vxAccessorStore(int pType, void *pData, size_t pIndex, double pValue)
{
    switch (pType) {
    case vxCacheDoubleArray:
    case vxCacheDoubleVectorArray:
        static_cast<double *>(pData)[pIndex] = pValue;
        break;
    case vxCacheInt32Array:
        // The conversion cuts towards zero, so an interpolated 2.9 is stored as 2 and -2.9 as -2.
        static_cast<int32_t *>(pData)[pIndex] = int32_t(pValue);
        break;
    default:
        static_cast<float *>(pData)[pIndex] = float(pValue);
        break;
    }
}

// Blends between pA and pB, with pP0 and pP3 shaping the slopes at the ends; pU 0 gives exactly pA
// and pU 1 gives pB. For the values 0, 0, 1, 0 and pU 0.5 the sum is 0 + 0.5 + 1 - 0.375 = 1.125,
// and half of it is 0.5625.
template <typename Real>
Real vxAccessorCatmullRom(Real pP0, Real pA, Real pB, Real pP3, Real pU)
{
    return Real(0.5) * (Real(2) * pA + (pB - pP0) * pU + (Real(2) * pP0 - Real(5) * pA + Real(4) * pB - pP3) * pU * pU +
                        (Real(3) * pA - pP0 - Real(3) * pB + pP3) * pU * pU * pU);
}

/// Frees the temporaries of an interpolation, each once.
void vxAccessorFreeTemporaries(void *pA, void *pB, void *pP0, void *pP3)
{
    // interpolateCubic lets pP0 stand for pA, and pP3 for pB, when an outer neighbour is missing;
    // freeing such an alias as well would free the same memory twice.
    if (pP0 != pA)
        std::free(pP0);
    if (pP3 != pB)
        std::free(pP3);
    std::free(pA);
    std::free(pB);
}

} // namespace

// Returns a buffer that the caller must release with std::free, or null when the sample cannot be
// read or does not hold exactly pCount elements. That exact match also bounds the copy below.
void *vxCacheFileAccessor::readTemporary(int pIndex, int pTime, uint32_t pCount)
{
    void *lBuffer = allocateSampleBuffer(pIndex, pCount);
    if (!lBuffer)
        return nullptr;
    void *lRead = lBuffer;
    uint32_t lGot = 0;
    if (!readChannelData(pIndex, pTime, pCount, lRead, lGot) || lGot != pCount) {
        std::free(lBuffer);
        return nullptr;
    }
    // A cache kept in memory hands out its own array: the temporary takes a copy.
    if (lRead != lBuffer)
        std::memcpy(lBuffer, lRead, vxCacheElementSize(mChannels[size_t(pIndex)]->dataType()) * size_t(pCount));
    return lBuffer;
}

// Times at or outside the channel's range take the first or last sample; times between go by the
// interpolation mode. pBuffer is a reference because a cache kept in memory may point it at its
// own array, so callers must compare it with the buffer they passed in.
bool vxCacheFileAccessor::evaluateChannel(int pIndex, int pTime, uint32_t pCount, void *&pBuffer,
                                          uint32_t &pCountOut)
{
    if (!validIndex(pIndex) || mChannels[size_t(pIndex)]->interpolation() == vxCacheInterpolateNone)
        return false;
    // The scan comes before the range tests and the neighbour lookups, since both rely on the
    // channel's times.
    scanChannelTimes(pIndex);
    vxCacheChannel &lChannel = *mChannels[size_t(pIndex)];
    if (lChannel.isEmpty())
        return false;
    if (pTime <= lChannel.startTime())
        return readChannelData(pIndex, lChannel.startTime(), pCount, pBuffer, pCountOut);
    if (pTime >= lChannel.endTime())
        return readChannelData(pIndex, lChannel.endTime(), pCount, pBuffer, pCountOut);
    int lPrevious = 0;
    int lNext = 0;
    if (!lChannel.previousTime(pTime, lPrevious) || !lChannel.nextTime(pTime, lNext))
        return false;
    switch (lChannel.interpolation()) {
    case vxCacheInterpolatePrevious:
        return readChannelData(pIndex, lPrevious, pCount, pBuffer, pCountOut);
    case vxCacheInterpolateNext:
        return readChannelData(pIndex, lNext, pCount, pBuffer, pCountOut);
    case vxCacheInterpolateLinear:
        return interpolateLinear(pIndex, pTime, lPrevious, lNext, pCount, pBuffer, pCountOut);
    case vxCacheInterpolateCubic:
        return interpolateCubic(pIndex, pTime, lPrevious, lNext, pCount, pBuffer, pCountOut);
    default:
        return false;
    }
}

// Runs after a span could not be read. Sampling type 0 is switched to 1 for good and the
// evaluation starts over; a second failure finds type 1 and returns false, which ends the
// recursion.
bool vxCacheFileAccessor::retryIrregular(int pIndex, int pTime, uint32_t pCount, void *&pBuffer, uint32_t &pCountOut)
{
    vxCacheChannel &lChannel = *mChannels[size_t(pIndex)];
    if (lChannel.samplingType() != 0)
        return false;
    // The description's grid promised a sample the data files do not hold: take the times
    // from the files instead.
    lChannel.setSamplingType(1);
    return evaluateChannel(pIndex, pTime, pCount, pBuffer, pCountOut);
}

// Gives both ends of the span or neither: on success the caller owns pA and pB and must free them,
// on failure both are null.
bool vxCacheFileAccessor::readSpan(int pIndex, int pPrevious, int pNext, uint32_t pCount, const void *pBuffer,
                                   void *&pA, void *&pB)
{
    if (pCount == 0 || !pBuffer || !validIndex(pIndex))
        return false;
    pA = readTemporary(pIndex, pPrevious, pCount);
    pB = pA ? readTemporary(pIndex, pNext, pCount) : nullptr;
    if (pA && pB)
        return true;
    std::free(pA);
    pA = nullptr;
    return false;
}

bool vxCacheFileAccessor::interpolateLinear(int pIndex, int pTime, int pPrevious, int pNext, uint32_t pCount,
                                            void *&pBuffer, uint32_t &pCountOut)
{
    void *lA = nullptr;
    void *lB = nullptr;
    // The argument checks are repeated to tell the two failures apart: bad arguments fail at once,
    // and only unreadable samples are worth a retry.
    if (!readSpan(pIndex, pPrevious, pNext, pCount, pBuffer, lA, lB))
        return pCount != 0 && pBuffer && validIndex(pIndex) && retryIrregular(pIndex, pTime, pCount, pBuffer, pCountOut);
    const int lType = mChannels[size_t(pIndex)]->dataType();
    // The differences are taken in 64 bits because two int times can lie further apart than an int
    // can hold. For time 100 between 0 and 250 the weight is 0.4, so the values 10 and 20 give 0.6
    // * 10 + 0.4 * 20 = 14.
    const double lW = double(int64_t(pTime) - pPrevious) / double(int64_t(pNext) - pPrevious);
    for (size_t lIndex = 0, lEnd = vxAccessorScalarCount(lType, pCount); lIndex < lEnd; ++lIndex)
        vxAccessorStore(lType, pBuffer, lIndex,
                        (1.0 - lW) * vxAccessorScalar(lType, lA, lIndex) + lW * vxAccessorScalar(lType, lB, lIndex));
    std::free(lA);
    std::free(lB);
    pCountOut = pCount;
    return true;
}

bool vxCacheFileAccessor::interpolateCubic(int pIndex, int pTime, int pPrevious, int pNext, uint32_t pCount,
                                           void *&pBuffer, uint32_t &pCountOut)
{
    void *lA = nullptr;
    void *lB = nullptr;
    if (!readSpan(pIndex, pPrevious, pNext, pCount, pBuffer, lA, lB))
        return pCount != 0 && pBuffer && validIndex(pIndex) && retryIrregular(pIndex, pTime, pCount, pBuffer, pCountOut);
    const vxCacheChannel &lChannel = *mChannels[size_t(pIndex)];
    int lBefore = 0;
    int lAfter = 0;
    // The outer neighbours are optional. At the first or last span, or when one cannot be read,
    // the nearer end of the span is used in its place, so the curve still has four points.
    void *lP0 = lChannel.previousTime(pPrevious, lBefore) ? readTemporary(pIndex, lBefore, pCount) : nullptr;
    void *lP3 = lChannel.nextTime(pNext, lAfter) ? readTemporary(pIndex, lAfter, pCount) : nullptr;
    lP0 = lP0 ? lP0 : lA;
    lP3 = lP3 ? lP3 : lB;
    const int lType = lChannel.dataType();
    const double lU = double(int64_t(pTime) - pPrevious) / double(int64_t(pNext) - pPrevious);
    const bool lDouble = lType == vxCacheDoubleArray || lType == vxCacheDoubleVectorArray;
    for (size_t lIndex = 0, lEnd = vxAccessorScalarCount(lType, pCount); lIndex < lEnd; ++lIndex) {
        const double lValues[4] = {vxAccessorScalar(lType, lP0, lIndex), vxAccessorScalar(lType, lA, lIndex),
                                   vxAccessorScalar(lType, lB, lIndex), vxAccessorScalar(lType, lP3, lIndex)};
        // Only the double types are blended in double; the float types and int32 go through float
        // arithmetic.
        const double lValue =
            lDouble ? vxAccessorCatmullRom(lValues[0], lValues[1], lValues[2], lValues[3], lU)
                    : double(vxAccessorCatmullRom(float(lValues[0]), float(lValues[1]), float(lValues[2]),
                                                  float(lValues[3]), float(lU)));
        vxAccessorStore(lType, pBuffer, lIndex, lValue);
    }
    vxAccessorFreeTemporaries(lA, lB, lP0, lP3);
    pCountOut = pCount;
    return true;
}

// A stored sample wins over an evaluated one. With interpolation off, evaluateChannel returns
// before it touches pCountOut, so a caller whose pCount did not match still sees the stored count
// that a direct read reported.
bool vxCacheFileAccessor::readOrEvaluate(int pIndex, int pTime, uint32_t pCount, void *&pBuffer,
                                         uint32_t &pCountOut)
{
    return readChannelData(pIndex, pTime, pCount, pBuffer, pCountOut) ||
           evaluateChannel(pIndex, pTime, pCount, pBuffer, pCountOut);
}

} // namespace pqxsdk_2012_0
