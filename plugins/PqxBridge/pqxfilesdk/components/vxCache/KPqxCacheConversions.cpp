/*
 * Converts vertex animation both ways between a point cache file, with evenly spaced samples of
 * float points, and a multi-channel cache whose samples lie at tick times. Both functions open the
 * source and check it before creating the target, then copy one sample at a time through buffers
 * allocated once. pTimePerFrame links the two time scales: frames times it are ticks, and ticks
 * divided by it are frames. A failure midway returns false and does not remove what has already
 * been written.
 */
#include "vxCache/KPqxCacheConversions.h"

#include "system/KPqxFileName.h"
#include "vxCache/KPqxCacheFileHandle.h"
#include "vxCache/KPqxPointCacheFile.h"

#include <cstdint>
#include <new>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

constexpr int kDoubleVectors = 3;
constexpr int kFloatVectors = 6;

} // namespace

bool KPqxConvertPc2ToCache(const char *pPc2Path, const char *pFolder, const char *pBaseName, int pFileMode,
                           int64_t pTimePerFrame)
{
    KPqxPointCacheFile lPc2;
    // A header whose first sample is not in the file makes no room for its samples.
    if (!lPc2.Open(pPc2Path, false) || lPc2.GetVersion() != 1 || !lPc2.HasFrame(0))
        return false;
    KPqxCacheFileHandle lHandle;
    if (!lHandle.CreateForWrite(pFolder, pBaseName, pFileMode, pTimePerFrame))
        return false;
    KPqxCacheAccessor &lCache = lHandle.Accessor();
    int lChannel = -1;
    const KString lChannelName = KPqxGetFileName(pPc2Path, false);
    if (!lCache.AddChannel(lChannelName.BufferConst(), "Points", kDoubleVectors, &lChannel))
        return false;
    int lPoints = lPc2.GetPointCount();
    std::vector<float> lFloats;
    std::vector<double> lDoubles;
    try {
        // Three numbers for each point; the cache calls below count points instead, as a vector
        // entry holds all three.
        lFloats.resize(size_t(lPoints) * 3);
        lDoubles.resize(lFloats.size());
    } catch (const std::bad_alloc &) {
        return false;
    }
    for (int i = 0; i < lPc2.GetSampleCount(); ++i) {
        // With start frame 10, a sample rate of 0.5 and 200 ticks a frame, sample 3 lies at frame
        // 11.5, which is tick 2300.
        const double lFrame = double(i) * lPc2.GetSampleRate() + lPc2.GetStartFrame();
        const double lTicks = lFrame * double(pTimePerFrame);
        // Cache times are 32-bit ticks: a sample whose time lies outside (or is no number)
        // cannot be stored, and fails as a sample that cannot be read.
        if (!(lTicks >= double(INT32_MIN) && lTicks <= double(INT32_MAX)) || !lPc2.ReadFrame(i, lFloats.data(), lPoints)) {
            // The samples stored so far still get their description and pending data written,
            // though the conversion reports failure.
            lCache.WriteDescription();
            return false;
        }
        for (size_t j = 0; j < lFloats.size(); ++j)
            lDoubles[j] = lFloats[j];
        // Fractions of a tick are cut off: a third of a frame at 250 ticks a frame is stored at
        // tick 83. The range test above makes this conversion defined.
        const int64_t lTime = int64_t(lTicks);
        lCache.BeginFrame(lTime);
        lCache.AddChannelData(lChannel, lTime, lDoubles.data(), unsigned(lPoints));
        lCache.EndFrame();
    }
    return lCache.WriteDescription();
}

bool KPqxConvertCacheToPc2(const char *pPc2Path, const char *pFolder, const char *pBaseName, int pChannel,
                           int64_t pTimePerFrame)
{
    KPqxCacheFileHandle lHandle;
    // pTimePerFrame must be above 0 because it is the divisor for the header's start frame and
    // rate, and the step for irregular channels.
    if (!lHandle.OpenForRead(pBaseName, pFolder) || pTimePerFrame <= 0)
        return false;
    KPqxCacheAccessor &lCache = lHandle.Accessor();
    if (pChannel < 0 || pChannel >= lCache.ChannelCount())
        return false;
    const int lType = lCache.ChannelDataType(pChannel);
    if (lType != kDoubleVectors && lType != kFloatVectors)
        return false;
    const bool lRegular = lCache.IsChannelRegular(pChannel);
    // A regular channel is read at its own sampling rate; an irregular one is resampled at one
    // sample a frame.
    int64_t lStep = pTimePerFrame;
    if (lRegular && !lCache.ChannelSamplingRate(pChannel, &lStep))
        return false;
    int64_t lStart = 0;
    int64_t lEnd = 0;
    if (lStep <= 0 || !lCache.ChannelStartTime(pChannel, &lStart) || !lCache.ChannelEndTime(pChannel, &lEnd)
        || lEnd < lStart)
        return false;
    // Both ends count: from tick 0 to 1000 in steps of 200 there are 6 samples. The step and the
    // order of the ends were checked just before, so the quotient is defined and not negative.
    const int64_t lSteps = (lEnd - lStart) / lStep + 1;
    const int64_t lSamples = lRegular ? lCache.ChannelSampleCount(pChannel) : lSteps;
    unsigned lPoints = 0;
    // The point count is taken at the start time and used for every sample, as the header has room
    // for one count. The limit of INT32_MAX / 3 keeps the number of coordinates within an int.
    if (lSamples < 1 || lSamples > INT32_MAX || !lCache.ElementCount(pChannel, lStart, &lPoints)
        || lPoints > unsigned(INT32_MAX / 3))
        return false;
    // The target is created only now, so that a cache that cannot be converted leaves an
    // existing point cache of that name as it was.
    KPqxPointCacheFile lPc2;
    if (!lPc2.Open(pPc2Path, true)
        || !lPc2.WriteHeader(int(lPoints), int(lSamples), float(double(lStart) / double(pTimePerFrame)),
                          float(double(lStep) / double(pTimePerFrame))))
        return false;
    std::vector<float> lFloats;
    std::vector<double> lDoubles;
    try {
        lFloats.assign(size_t(lPoints) * 3, 0.0f);
        // Float channels are read straight into lFloats, so the second buffer is needed just for
        // doubles.
        if (lType == kDoubleVectors)
            lDoubles.assign(lFloats.size(), 0.0);
    } catch (const std::bad_alloc &) {
        return false;
    }
    int lIndex = 0;
    // Two limits apply because a regular channel brings its own sample count, which need not agree
    // with the number of steps between start and end; the loop stops at whichever is reached
    // first.
    for (int64_t lTime = lStart; lTime <= lEnd && lIndex < lSamples; lTime += lStep, ++lIndex) {
        unsigned lRead = 0;
        bool lDone;
        if (lType == kFloatVectors) {
            lDone = lCache.Read(pChannel, lTime, lFloats.data(), lPoints, &lRead);
        } else {
            lDone = lCache.Read(pChannel, lTime, lDoubles.data(), lPoints, &lRead);
            // Testing lDone in the condition skips the narrowing to float after a failed read.
            for (size_t j = 0; lDone && j < lFloats.size(); ++j)
                lFloats[j] = float(lDoubles[j]);
        }
        if (!lDone || !lPc2.WriteFrame(lIndex, lFloats.data()))
            return false;
    }
    // The result of closing is passed on, so a point cache that fails to close counts as a failed
    // conversion.
    return lPc2.Close();
}

} // namespace pqxsdk_2012_0
