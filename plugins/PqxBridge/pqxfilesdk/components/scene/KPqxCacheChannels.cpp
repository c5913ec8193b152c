// The cache object's operations on an open cache: timing and channel queries, channel values
// with their conversion between double and float, and point-cache frames.
#include "scene/KPqxCache.h"

#include "core/memory/KPqxMemory.h"
#include "vxCache/KPqxCacheFileHandle.h"
#include "vxCache/KPqxPointCacheFile.h"
#include "vxCache/KPqxSampleConversion.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace pqxsdk_2012_0 {

namespace {

bool IsVectorType(int pType)
{
    return pType == KPqxCache::eDoubleVectorArray || pType == KPqxCache::eFloatVectorArray;
}

// Gives float for double and double for anything else, so it is meaningful only for the two
// floating types. The int versions of WriteValues and ReadValues stay away from it through if
// constexpr.
template <typename T>
using OtherType = std::conditional_t<std::is_same_v<T, double>, float, double>;

/// The channel types that hold values of T unchanged; those of the other floating type take
/// them converted.
template <typename T>
bool IsNativeType(int pType)
{
    // Any T other than double lands in the float branch, which is why the callers treat int
    // separately.
    if constexpr (std::is_same_v<T, double>)
        return pType == KPqxCache::eDoubleArray || pType == KPqxCache::eDoubleVectorArray;
    else
        return pType == KPqxCache::eFloatArray || pType == KPqxCache::eFloatVectorArray;
}
template <typename T>
bool IsConvertedType(int pType)
{
    return IsNativeType<OtherType<T>>(pType);
}

/// Numbers in count entries of the type; 0 when that does not fit a block.
size_t NumberCount(int pType, unsigned pCount)
{
    // A vector entry is three numbers: 10 entries of a vector type give 30, 10 of a plain type
    // give 10.
    return size_t(pCount) * (IsVectorType(pType) ? 3 : 1);
}

} // namespace

double KPqxCache::GetSamplingFrameRate()
{
    const int lFormat = GetCacheFileFormat();
    if (lFormat == ePC2) {
        if (!mData.mPointCache) {
            SetError(eCacheFileNotOpened);
            return 0.0;
        }
        // The rate of a point cache can be asked only when it is not open for writing.
        if (mData.mOpenMode == eWrite) {
            SetError(eInvalidOpenFlag);
            return 0.0;
        }
        return mData.mPointCache->GetSampleRate();
    }
    if (lFormat == eMC) {
        if (!mData.mMultiChannel) {
            SetError(eCacheFileNotOpened);
            return 0.0;
        }
        const int64_t lTimePerFrame = mData.mMultiChannel->Accessor().TimePerFrame();
        // The accessor gives the length of a frame in units of 1/6000 second, so 250 becomes 24.0
        // and 200 becomes 30.0. A length of 0 yields 0.0 instead of a division by zero.
        return lTimePerFrame == 0 ? 0.0 : 6000.0 / double(lTimePerFrame);
    }
    SetError(eInvalidCacheFormat);
    return 0.0;
}

KTime KPqxCache::GetCacheTimePerFrame()
{
    const double lRate = GetSamplingFrameRate();
    // The negated comparison also catches a NaN rate, which a plain test for zero or less would
    // let through. A failed rate query returns 0.0 and ends here too, with its error left set.
    if (!(lRate > 0.0))
        return KTime(0);
    // The rounded value stays a double until it has passed the range test, because converting a
    // double beyond the int64_t limit of about 9.223e18 is undefined.
    const double lTicks = std::round(double(KTime::kTicksPerSecond) / lRate);
    // A rate so small that one frame outlasts every time gives no frame time.
    return lTicks < 9.2e18 ? KTime(int64_t(lTicks)) : KTime(0);
}

bool KPqxCache::GetCacheType(EFileCount &pType)
{
    if (!CheckMultiChannel())
        return false;
    pType = mData.mMultiChannel->Accessor().IsPerFrame() ? eMCOneFilePerFrame : eMCOneFile;
    return true;
}

// A point cache counts as a single channel. The result is -1 both for a format that is neither of
// the two and for a cache that is not open, but only the second sets an error here.
int KPqxCache::GetChannelCount()
{
    const int lFormat = GetCacheFileFormat();
    if (lFormat != ePC2 && lFormat != eMC)
        return -1;
    if (lFormat == ePC2 ? !mData.mPointCache : !mData.mMultiChannel) {
        SetError(eCacheFileNotOpened);
        return -1;
    }
    return lFormat == ePC2 ? 1 : mData.mMultiChannel->Accessor().ChannelCount();
}

// For an open point cache, any index from 0 up succeeds with an empty name. For the multi-channel
// format the accessor decides whether the index exists.
bool KPqxCache::GetChannelName(int pChannel, KString &pName)
{
    const int lFormat = GetCacheFileFormat();
    if (pChannel < 0 || (lFormat != ePC2 && lFormat != eMC))
        return false;
    if (lFormat == ePC2 ? !mData.mPointCache : !mData.mMultiChannel)
        return Fail(eCacheFileNotOpened);
    if (lFormat == ePC2) {
        pName = KString();
        return true;
    }
    return mData.mMultiChannel->Accessor().ChannelName(pChannel, pName);
}

int KPqxCache::GetChannelIndex(const char *pName)
{
    const int lFormat = GetCacheFileFormat();
    const bool lOpen = (lFormat == ePC2 && mData.mPointCache) || (lFormat == eMC && mData.mMultiChannel);
    if (!lOpen) {
        SetError(eCacheFileNotOpened);
        return -1;
    }
    // A null or empty name selects channel 0, and a point cache answers 0 whatever the name is.
    if (!pName || !*pName || lFormat == ePC2)
        return 0;
    // An unknown name gives -1 without an error being set here, unlike the -1 for a cache that is
    // not open.
    int lIndex = -1;
    return mData.mMultiChannel->Accessor().FindChannel(pName, &lIndex) ? lIndex : -1;
}

bool KPqxCache::GetChannelDataType(int pChannel, EDataType &pType)
{
    const int lFormat = GetCacheFileFormat();
    if (pChannel < 0)
        return false;
    if (lFormat == ePC2)
        return Fail(eInvalidCacheFormat);
    if (lFormat != eMC)
        return false;
    if (!mData.mMultiChannel)
        return Fail(eCacheFileNotOpened);
    // The accessor reports an index it has no type for as eUnknownData; pType is then left as it
    // was.
    const int lType = mData.mMultiChannel->Accessor().ChannelDataType(pChannel);
    if (lType == eUnknownData)
        return false;
    pType = EDataType(lType);
    return true;
}

bool KPqxCache::GetChannelInterpretation(int pChannel, KString &pText)
{
    if (!CheckMultiChannel() || !CheckChannel(pChannel))
        return false;
    if (!mData.mMultiChannel->Accessor().ChannelInterpretation(pChannel, pText))
        return Fail(eErrorRetrievingInterpretation);
    return true;
}

bool KPqxCache::GetChannelSamplingType(int pChannel, ESamplingType &pType)
{
    if (!CheckMultiChannel() || !CheckChannel(pChannel))
        return false;
    pType = mData.mMultiChannel->Accessor().IsChannelRegular(pChannel) ? eSamplingRegular : eSamplingIrregular;
    return true;
}

bool KPqxCache::GetChannelSamplingRate(int pChannel, KTime &pRate)
{
    if (!CheckMultiChannel() || !CheckChannel(pChannel))
        return false;
    KPqxCacheAccessor &lCache = mData.mMultiChannel->Accessor();
    // Only a regular channel has a rate, so an irregular one gets its own error before the
    // accessor is asked.
    if (!lCache.IsChannelRegular(pChannel))
        return Fail(eChannelSamplingTypeIrregular);
    int64_t lRate = 0;
    if (!lCache.ChannelSamplingRate(pChannel, &lRate))
        return Fail(eErrorRetrievingSamplingRate);
    pRate = FromCacheTime(lRate);
    return true;
}

bool KPqxCache::GetChannelSampleCount(int pChannel, int &pCount)
{
    if (!CheckMultiChannel() || !CheckChannel(pChannel))
        return false;
    pCount = mData.mMultiChannel->Accessor().ChannelSampleCount(pChannel);
    return true;
}

// Hands the index to the accessor without CheckChannel. A result of 0 can mean a refused cache as
// well as a channel without samples; GetChannelSampleCount tells the two apart through its return
// value.
int KPqxCache::GetDataCount(int pChannel)
{
    if (!CheckMultiChannel())
        return 0;
    return mData.mMultiChannel->Accessor().ChannelSampleCount(pChannel);
}

bool KPqxCache::GetDataTime(int pChannel, int pDataIndex, KTime &pTime)
{
    if (!CheckMultiChannel())
        return false;
    int64_t lTime = 0;
    if (!mData.mMultiChannel->Accessor().ChannelSampleTime(pChannel, pDataIndex, &lTime))
        return false;
    pTime = FromCacheTime(lTime);
    return true;
}

bool KPqxCache::GetAnimationRange(int pChannel, KTime &pStart, KTime &pStop)
{
    if (!CheckMultiChannel())
        return false;
    KPqxCacheAccessor &lCache = mData.mMultiChannel->Accessor();
    if (pChannel < 0 || pChannel >= lCache.ChannelCount())
        return false;
    // Both ends are read into locals first, so a failure of either leaves pStart and pStop
    // unchanged.
    int64_t lStart = 0;
    int64_t lStop = 0;
    if (!lCache.ChannelStartTime(pChannel, &lStart) || !lCache.ChannelEndTime(pChannel, &lStop))
        return false;
    pStart = FromCacheTime(lStart);
    pStop = FromCacheTime(lStop);
    return true;
}

bool KPqxCache::GetChannelPointCount(int pChannel, KTime pTime, unsigned &pCount)
{
    if (!CheckMultiChannel() || !CheckChannel(pChannel))
        return false;
    KTime lStart;
    KTime lStop;
    if (!GetAnimationRange(pChannel, lStart, lStop))
        return false;
    // Both ends of the range belong to it: a time equal to the first or last sample passes.
    if (pTime.Get() < lStart.Get() || pTime.Get() > lStop.Get())
        return Fail(eTimeOutOfRange);
    if (!mData.mMultiChannel->Accessor().ElementCount(pChannel, ToCacheTime(pTime), &pCount))
        return Fail(eErrorRetrievingPointCount);
    return true;
}

bool KPqxCache::GetNextTimeWithData(KTime pTime, KTime &pNext, int pChannel)
{
    if (!CheckMultiChannel())
        return false;
    KPqxCacheAccessor &lCache = mData.mMultiChannel->Accessor();
    int64_t lNext = 0;
    // A channel of -1 searches the whole cache, any other index just that channel. When nothing is
    // found, pNext keeps its value.
    const bool lFound = pChannel == -1 ? lCache.NextTime(ToCacheTime(pTime), &lNext)
                                       : lCache.ChannelNextTime(pChannel, ToCacheTime(pTime), &lNext);
    if (lFound)
        pNext = FromCacheTime(lNext);
    return lFound;
}

bool KPqxCache::SetPrefetch(bool pOn)
{
    if (!CheckMultiChannel())
        return false;
    mData.mMultiChannel->Accessor().SetReadAhead(pOn);
    return true;
}

bool KPqxCache::BeginWriteAt(KTime pTime)
{
    if (!CheckMultiChannel(true))
        return false;
    // The flag tells WriteValues that a frame is already open, so the writes up to EndWriteAt join
    // this frame instead of opening their own.
    mData.mWriteBegun = true;
    mData.mMultiChannel->Accessor().BeginFrame(ToCacheTime(pTime));
    return true;
}

bool KPqxCache::EndWriteAt()
{
    if (!CheckMultiChannel(true))
        return false;
    mData.mMultiChannel->Accessor().EndFrame();
    mData.mWriteBegun = false;
    return true;
}

// Writes pCount entries, not numbers, so a vector channel takes three times pCount values from
// pValues. Values of the channel's own type go straight to the accessor; the other floating type
// is converted in a temporary block; int is accepted only by an int channel.
template <typename T>
bool KPqxCache::WriteValues(int pChannel, KTime pTime, const T *pValues, unsigned pCount)
{
    if (!pValues || !CheckMultiChannel(true))
        return false;
    KPqxCacheAccessor &lCache = mData.mMultiChannel->Accessor();
    const int lType = lCache.ChannelDataType(pChannel);
    if (lType == eUnknownData)
        return false;
    const int64_t lTime = ToCacheTime(pTime);
    // Without BeginWriteAt, a cache with one channel gets a frame opened and closed around this
    // single write. With several channels that is refused, since their values are meant to share
    // one frame.
    const bool lBracket = !mData.mWriteBegun;
    if (lBracket && lCache.ChannelCount() > 1)
        return Fail(eBeginWriteAtNotCalled);
    bool lNative;
    if constexpr (std::is_same_v<T, int>)
        lNative = lType == eInt32Array;
    else
        lNative = IsNativeType<T>(lType);
    bool lConverted = false;
    if constexpr (!std::is_same_v<T, int>)
        lConverted = IsConvertedType<T>(lType);
    // The type is settled before BeginFrame, so a refused write leaves no frame open.
    if (!lNative && !lConverted)
        return Fail(eErrorDataTypeNotSupported);
    if (lBracket)
        lCache.BeginFrame(lTime);
    bool lWritten = false;
    if (lNative) {
        lWritten = lCache.AddChannelData(pChannel, lTime, pValues, pCount);
    } else if constexpr (!std::is_same_v<T, int>) {
        using Other = OtherType<T>;
        const size_t lNumbers = NumberCount(lType, pCount);
        // The extra byte keeps the request above zero when the count is 0.
        Other *lBlock = static_cast<Other *>(KPqxMemAlloc(lNumbers * sizeof(Other) + 1));
        if (lBlock) {
            for (size_t i = 0; i < lNumbers; ++i)
                lBlock[i] = Other(pValues[i]);
            lWritten = lCache.AddChannelData(pChannel, lTime, lBlock, pCount);
            KPqxMemFree(lBlock);
        }
    }
    // Reached after a failed write or allocation as well, so a frame opened here is closed on
    // every path.
    if (lBracket)
        lCache.EndFrame();
    return lWritten;
}

// Mirrors WriteValues: matching types are read directly into pValues, the other floating type
// through a temporary block. The number of entries read stays in lRead and is not passed on; the
// caller learns only whether the read succeeded.
template <typename T>
bool KPqxCache::ReadValues(int pChannel, KTime pTime, T *pValues, unsigned pCount)
{
    if (!pValues || !CheckMultiChannel())
        return false;
    KPqxCacheAccessor &lCache = mData.mMultiChannel->Accessor();
    const int lType = lCache.ChannelDataType(pChannel);
    if (lType == eUnknownData)
        return false;
    const int64_t lTime = ToCacheTime(pTime);
    unsigned lRead = 0;
    if constexpr (std::is_same_v<T, int>) {
        if (lType != eInt32Array)
            return Fail(eErrorDataTypeNotSupported);
        return lCache.Read(pChannel, lTime, pValues, pCount, &lRead);
    } else {
        if (IsNativeType<T>(lType))
            return lCache.Read(pChannel, lTime, pValues, pCount, &lRead);
        if (!IsConvertedType<T>(lType))
            return Fail(eErrorDataTypeNotSupported);
        using Other = OtherType<T>;
        // The block is sized in numbers while Read is given entries: 4 vector entries need room
        // for 12 numbers.
        const size_t lNumbers = NumberCount(lType, pCount);
        // Zeros first: entries the cache does not deliver come back as 0.
        Other *lBlock = static_cast<Other *>(KPqxMemCalloc(lNumbers + 1, sizeof(Other)));
        if (!lBlock)
            return false;
        const bool lDone = lCache.Read(pChannel, lTime, lBlock, pCount, &lRead);
        // All lNumbers are copied, not just those delivered, so a successful read overwrites the
        // whole output. After a failed one pValues is untouched.
        if (lDone) {
            if constexpr (std::is_same_v<T, double>)
                KPqxWidenSamples(lBlock, pValues, lNumbers);
            else
                for (size_t i = 0; i < lNumbers; ++i)
                    pValues[i] = T(lBlock[i]);
        }
        KPqxMemFree(lBlock);
        return lDone;
    }
}

// This and the next five overloads only fix the value type for WriteValues and ReadValues.
bool KPqxCache::Write(int pChannel, KTime pTime, const int *pValues, unsigned pCount)
{
    return WriteValues(pChannel, pTime, pValues, pCount);
}

bool KPqxCache::Write(int pChannel, KTime pTime, const double *pValues, unsigned pCount)
{
    return WriteValues(pChannel, pTime, pValues, pCount);
}

bool KPqxCache::Write(int pChannel, KTime pTime, const float *pValues, unsigned pCount)
{
    return WriteValues(pChannel, pTime, pValues, pCount);
}

bool KPqxCache::Read(int pChannel, KTime pTime, int *pValues, unsigned pCount)
{
    return ReadValues(pChannel, pTime, pValues, pCount);
}

bool KPqxCache::Read(int pChannel, KTime pTime, double *pValues, unsigned pCount)
{
    return ReadValues(pChannel, pTime, pValues, pCount);
}

bool KPqxCache::Read(int pChannel, KTime pTime, float *pValues, unsigned pCount)
{
    return ReadValues(pChannel, pTime, pValues, pCount);
}

int KPqxCache::GetSampleCount()
{
    return CheckPointCache(eRead) ? mData.mPointCache->GetSampleCount() : 0;
}

int KPqxCache::GetValueCount()
{
    if (!CheckPointCache(eRead))
        return 0;
    // A header's point count can be too large for the count of its values.
    const int64_t lCount = int64_t(mData.mPointCache->GetPointCount()) * 3;
    // The product is formed in 64 bits so that this test sees its true value: 715827882 points
    // give 2147483646 and fit an int, one point more does not.
    if (lCount > std::numeric_limits<int>::max()) {
        SetError(eErrorReadingSampleData);
        return 0;
    }
    return int(lCount);
}

double KPqxCache::GetStartFrame()
{
    return CheckPointCache(eRead) ? mData.mPointCache->GetStartFrame() : 0.0;
}

// Makes room for pCount floats in the scratch buffer that the frame versions of Read and Write
// share. It never shrinks, and growing does not carry over the old contents.
bool KPqxCache::GrowBuffer(int64_t pCount)
{
    if (pCount <= mData.mBufferSize)
        return true;
    if (pCount > std::numeric_limits<int>::max())
        return false;
    constexpr size_t kAlignment = 64;
    // The 63 spare bytes leave room to move the start up to the next multiple of 64.
    void *lBlock = KPqxMemAlloc(size_t(pCount) * sizeof(float) + kAlignment - 1);
    if (!lBlock)
        return false;
    // The old block is released only once the new one exists, so a failed allocation leaves the
    // buffer usable. The unaligned address is kept because that is the one to free.
    KPqxMemFree(mData.mBufferBlock);
    mData.mBufferBlock = lBlock;
    // Rounds up to a multiple of 64: a block at 0x1010 gives a buffer at 0x1040, and one already
    // aligned stays where it is.
    const uintptr_t lStart = (reinterpret_cast<uintptr_t>(lBlock) + kAlignment - 1) & ~uintptr_t(kAlignment - 1);
    mData.mBuffer = reinterpret_cast<float *>(lStart);
    mData.mBufferSize = int(pCount);
    return true;
}

bool KPqxCache::Read(int pFrame, double *pValues, unsigned pPointCount)
{
    if (!CheckPointCache(eRead))
        return false;
    KPqxPointCacheFile &lFile = *mData.mPointCache;
    // The count is checked before the buffer grows, so a wrong count allocates nothing.
    int lPoints = int(pPointCount);
    // The conditions run left to right, so ReadFrame is reached only with a matching count, an
    // existing frame and a buffer of three floats per point. The frame lands in that buffer first,
    // which leaves pValues untouched on failure.
    if (!pValues || pPointCount != unsigned(lFile.GetPointCount()) || !lFile.HasFrame(pFrame)
        || !GrowBuffer(int64_t(pPointCount) * 3)
        || !lFile.ReadFrame(pFrame, mData.mBuffer, lPoints))
        return Fail(eErrorReadingSampleData);
    KPqxWidenSamples(mData.mBuffer, pValues, size_t(pPointCount) * 3);
    return true;
}

bool KPqxCache::Write(int pFrame, const double *pValues)
{
    if (!pValues || !CheckPointCache(eWrite))
        return false;
    KPqxPointCacheFile &lFile = *mData.mPointCache;
    // The file's point count decides how much is read from pValues: with 100 points the caller
    // must supply 300 doubles.
    const int64_t lCount = int64_t(lFile.GetPointCount()) * 3;
    if (!GrowBuffer(lCount))
        return Fail(eErrorWritingSampleData);
    for (int64_t i = 0; i < lCount; ++i)
        mData.mBuffer[i] = float(pValues[i]);
    if (!lFile.WriteFrame(pFrame, mData.mBuffer))
        return Fail(eErrorWritingSampleData);
    return true;
}

} // namespace pqxsdk_2012_0
